#pragma once
// Counts the opens of one name in a folder (file or folder), from its
// making on: how many tries a read took, without timing it.
#include <filesystem>
#include <memory>
#include <string>

namespace tolvex::test {

class CompteurOuvertures {
public:
    virtual ~CompteurOuvertures() = default;
    // The opens since the last call.
    virtual int prendre() = 0;
};
// Null where the system cannot tell (Windows).
std::unique_ptr<CompteurOuvertures> compter_ouvertures(const std::filesystem::path& dossier, const std::string& nom);

}  // namespace tolvex::test
