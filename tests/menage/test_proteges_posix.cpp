// The system's own folders outside Windows: the stand-in of the Windows
// folder that the system gives, on a fixture drive C:.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "menage/actions.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

// Tries full wipes of a fixture folder that stands for C:\Windows and expects a refusal for
// several settings of the environment and several spellings of the path. Each case builds its own
// tree, maps C: to it through TOLVEX_LECTEURS, sets its variables, then checks the refusals, the
// files left and a permitted wipe of Temp. The helper looks at a link itself instead of its
// target, so a dangling link exists, and an error reads as absent.
bool existe(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

TEST(ProtegesPosix, DossierWindowsRefuseQuoiQueDiseWindir) {
    // Every spelling of the names the catalogue's expansion would find; each
    // case sets some and leaves the others unset.
    const char* const noms[] = {"WINDIR", "windir", "Windir", "SystemRoot", "SYSTEMROOT", "systemroot"};
    struct Cas {
        const char* description;
        std::vector<std::pair<const char*, const char*>> variables;
    };
    const Cas cas[] = {
        {"WINDIR unset", {{"SystemRoot", "C:\\Windows"}}},
        {"WINDIR left unexpanded", {{"WINDIR", "%SystemRoot%"}, {"SystemRoot", "C:\\Windows"}}},
        {"WINDIR with a leading blank", {{"WINDIR", " C:\\Windows"}, {"SystemRoot", "C:\\Windows"}}},
        {"windir in lower case", {{"windir", "C:\\Windows"}}},
        {"SYSTEMROOT in capitals", {{"WINDIR", ""}, {"SYSTEMROOT", "C:\\WINDOWS"}}},
        {"WINDIR naming itself, systemroot in lower case", {{"WINDIR", "%windir%"}, {"systemroot", "c:\\windows\\"}}},
    };
    Langue l(false);
    for (const Cas& c : cas) {
        Arbre lecteur;
        lecteur.fichier("Windows/garde.dll", 1);
        lecteur.fichier("Windows/System32/noyau.dll", 1);
        // Declared after the tree, so the mapping is destroyed before the folder it points to. The
        // canonical path has its symbolic links resolved.
        test::VariableTemp table("TOLVEX_LECTEURS", "C:=" + fs::canonical(lecteur.racine()).string());
        std::vector<std::unique_ptr<test::VariableTemp>> variables;
        for (const char* nom : noms) {
            // Stays empty when the case does not name the variable, which then counts as unset
            // rather than as an empty text. The comparison is exact because WINDIR and windir are
            // two different variables here.
            std::optional<std::string> valeur;
            for (const auto& [n, v] : c.variables)
                if (std::string_view(n) == nom) valeur = v;
            // Held in the vector so that the settings outlast this inner loop and cover the wipes
            // below.
            variables.push_back(std::make_unique<test::VariableTemp>(nom, valeur));
        }
        // The last spelling passes through C:\Temp, which the fixture does not have at this point,
        // and still has to be recognised as the Windows folder.
        for (const char* chemin :
             {"C:\\Windows", "C:\\Windows\\System32\\", "C:/Windows//System32/", "C:\\Temp\\..\\Windows\\."}) {
            const auto r = appliquer_action(Supprimer{}, chemin, {});
            ASSERT_FALSE(r.ok()) << c.description << ": " << chemin;
            // The message repeats the path as it was given, not its normalised form.
            EXPECT_EQ(r.erreur(), std::string("refusé : dossier protégé (") + chemin + ")") << c.description;
        }
        EXPECT_TRUE(existe(lecteur.natif("Windows/garde.dll"))) << c.description;
        EXPECT_TRUE(existe(lecteur.natif("Windows/System32/noyau.dll"))) << c.description;
        // Its sub-folders are still cleaned.
        lecteur.fichier("Windows/Temp/t.tmp", 1);
        // Protection covers the folder itself, not whatever lies below it: the same drive and
        // variables now let the wipe through, with t.tmp as its one file.
        const auto temp = appliquer_action(Supprimer{}, "C:\\Windows\\Temp", {});
        ASSERT_TRUE(temp.ok()) << c.description << ": " << temp.erreur();
        EXPECT_EQ(temp.valeur().fichiers, 1u) << c.description;
    }
}

}  // namespace
}  // namespace tolvex::essai_menage
