/*
 * Sets a variable whose value holds a high surrogate with no low surrogate after it.
 */
#include <windows.h>

#include "commun/outils_windows.hpp"
#include "sonde_variables.hpp"

namespace tolvex::test {

void definir_variable_invalide(std::string_view nom) {
    const wchar_t valeur[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    SetEnvironmentVariableW(large(nom).c_str(), valeur);
}

}  // namespace tolvex::test
