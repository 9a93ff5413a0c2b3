#pragma once
// Where the helper program aide_sortie lies: beside the test program.
#include <string>

namespace tolvex::test {

std::string chemin_aide_sortie();
// What a command's output of the bytes 82 74 82 (not UTF-8) reads as: on
// Windows the OEM code page of console programs ("été" in 437 and 850),
// elsewhere U+FFFD for each invalid byte.
std::string sortie_non_utf8();

}  // namespace tolvex::test
