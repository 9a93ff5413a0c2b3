// No notification of opens: ReadDirectoryChangesW tells changes only.
#include "aide/ouvertures.hpp"

namespace tolvex::test {

std::unique_ptr<CompteurOuvertures> compter_ouvertures(const std::filesystem::path&, const std::string&) {
    return nullptr;
}

}  // namespace tolvex::test
