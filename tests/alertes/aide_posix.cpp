/*
 * Finds the helper through /proc/self/exe, so the working directory does not matter.
 */
#include <filesystem>

#include "aide.hpp"

namespace tolvex::test {

std::string chemin_aide_sortie() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "aide_sortie").string();
}

std::string sortie_non_utf8() { return "\uFFFDt\uFFFD"; }

}  // namespace tolvex::test
