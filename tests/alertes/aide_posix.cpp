#include <filesystem>

#include "aide.hpp"

namespace tolvex::test {

std::string chemin_aide_sortie() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "aide_sortie").string();
}

}  // namespace tolvex::test
