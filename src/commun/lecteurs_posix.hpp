#pragma once
// POSIX stand-in for Windows drives: the table of TOLVEX_LECTEURS, such as
// "C:=/;D:=/mnt/data", default "C:=/".
#include <string>
#include <vector>

namespace tolvex {

struct LecteurPosix {
    std::string lettre;  // "C:", upper case
    std::string racine;  // native folder, without trailing slash except "/"
};

std::vector<LecteurPosix> table_lecteurs();

}  // namespace tolvex
