#pragma once
// Platform side of the expansion tests.
#include <string_view>

namespace tolvex::test {

// Sets the variable to a value that is not valid Unicode (bytes that are
// not UTF-8 here, a lone surrogate on Windows), which definir_variable
// cannot express.
void definir_variable_invalide(std::string_view nom);

}  // namespace tolvex::test
