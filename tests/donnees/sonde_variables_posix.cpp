/*
 * Sets a variable whose value holds the byte 0xFF, which never occurs in UTF-8.
 */
#include <cstdlib>
#include <string>

#include "sonde_variables.hpp"

namespace tolvex::test {

void definir_variable_invalide(std::string_view nom) { setenv(std::string(nom).c_str(), "a\xFF" "b", 1); }

}  // namespace tolvex::test
