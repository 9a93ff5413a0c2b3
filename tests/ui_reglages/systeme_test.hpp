#pragma once
// What only the platform can tell the Settings tab's tests.
#include <filesystem>
#include <memory>
#include <string>

namespace tolvex::test {

// Changing the logon task here would change the machine's own (Windows
// outside Wine).
bool tache_de_la_machine_en_jeu();
// The user-interface language follows LC_ALL and its kin (the stand-in).
bool locale_decide_de_la_langue();

// Counts the opens of one name in a folder (file or folder), from its
// making on.
class CompteurOuvertures {
public:
    virtual ~CompteurOuvertures() = default;
    // The opens since the last call.
    virtual int prendre() = 0;
};
// Null where the system cannot tell (Windows).
std::unique_ptr<CompteurOuvertures> compter_ouvertures(const std::filesystem::path& dossier, const std::string& nom);

}  // namespace tolvex::test
