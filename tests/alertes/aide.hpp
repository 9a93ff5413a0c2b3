#pragma once
// Where the helper program aide_sortie lies: beside the test program.
#include <string>

namespace tolvex::test {

std::string chemin_aide_sortie();

}  // namespace tolvex::test
