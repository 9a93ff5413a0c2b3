// The system's own folders on Windows: what the system gives is protected
// whatever the environment says. The real folders are only ever checked:
// each wipe is tried after the refusal was seen.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "commun/casse.hpp"
#include "commun/outils_windows.hpp"
#include "menage/actions.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

// Asks the running system for its own folders and checks that a full wipe of them is refused
// whatever the environment holds. Environnement overrides the variables for a scope; one test then
// goes through the guard and the action, the other through the guard alone. The helper here
// returns nothing when the system has no path for the id. It asks for the path without verifying
// that the folder exists, and frees the buffer on failure too, as the shell API requires; freeing
// null is harmless.
std::optional<std::string> dossier_connu(REFKNOWNFOLDERID id) {
    PWSTR brut = nullptr;
    std::optional<std::string> chemin;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &brut)) && brut) chemin = etroit(brut);
    CoTaskMemFree(brut);
    return chemin;
}

// The variables the protected list reads, all unset or as given.
class Environnement {
public:
    // Names match without regard to ASCII case, as Windows treats them, so a case giving windir
    // sets WINDIR. A listed variable that the case leaves out is unset, and a name outside the
    // list has no effect.
    explicit Environnement(const std::vector<std::pair<const char*, const char*>>& valeurs) {
        for (const char* nom : {"WINDIR", "SystemRoot", "ProgramFiles", "ProgramFiles(x86)", "ProgramData",
                                "USERPROFILE", "APPDATA", "LOCALAPPDATA"}) {
            std::optional<std::string> valeur;
            for (const auto& [n, v] : valeurs)
                if (egal_ascii_sans_casse(n, nom)) valeur = v;
            variables_.push_back(std::make_unique<test::VariableTemp>(nom, valeur));
        }
    }

private:
    // The overrides are held as long as this object. Each name occurs once, so the order of
    // destruction does not matter.
    std::vector<std::unique_ptr<test::VariableTemp>> variables_;
};

TEST(ProtegesWindows, DossierWindowsDuSystemeQuoiQueDiseWindir) {
    // Both paths are read before any override is in place.
    const std::string windows = etroit(dossier_windows());
    const std::string systeme = etroit(dossier_systeme());
    // An empty text must stop the test here: the spelling with a backslash added below would
    // become a lone backslash, the root of the current drive.
    ASSERT_FALSE(windows.empty());
    ASSERT_FALSE(systeme.empty());
    struct Cas {
        const char* description;
        std::vector<std::pair<const char*, const char*>> variables;
    };
    // Must outlive the table, which keeps bare pointers into this string.
    const std::string blanc = " " + windows;
    const Cas cas[] = {
        {"WINDIR and SystemRoot unset", {}},
        {"WINDIR left unexpanded", {{"WINDIR", "%SystemRoot%"}}},
        {"WINDIR with a leading blank", {{"WINDIR", blanc.c_str()}, {"SystemRoot", blanc.c_str()}}},
        {"windir elsewhere", {{"windir", "C:\\ailleurs"}, {"SYSTEMROOT", "C:\\ailleurs"}}},
    };
    Langue l(false);
    for (const Cas& c : cas) {
        // Built inside the loop, so one case's variables do not mix with the next.
        Environnement env(c.variables);
        for (const std::string& chemin : {windows, windows + "\\", systeme, majuscules(systeme)}) {
            // Checked first, so that a fault here never reaches the real folder.
            ASSERT_TRUE(refuser_dossier_protege(chemin, false).has_value()) << c.description << ": " << chemin;
            // Reached only after the fatal assertion above has passed, since a failing ASSERT
            // leaves the test. An EXPECT there would go on to the real folder.
            const auto r = appliquer_action(Supprimer{}, chemin, {});
            ASSERT_FALSE(r.ok()) << c.description << ": " << chemin;
            EXPECT_EQ(r.erreur(), "refusé : dossier protégé (" + chemin + ")") << c.description;
        }
    }
    EXPECT_TRUE(fs::exists(fs::path(large(systeme)) / "kernel32.dll"));
}

// Calls the guard and no action, so these personal folders are not at risk if a refusal is
// lacking.
TEST(ProtegesWindows, DossiersConnusDuSystemeSansEnvironnement) {
    Environnement env({});
    const KNOWNFOLDERID* const connus[] = {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86, &FOLDERID_ProgramData,
                                           &FOLDERID_Profile,      &FOLDERID_Documents,        &FOLDERID_Desktop,
                                           &FOLDERID_RoamingAppData, &FOLDERID_LocalAppData};
    int vus = 0;
    for (const KNOWNFOLDERID* id : connus) {
        const auto chemin = dossier_connu(*id);
        // Some systems lack a folder, such as the x86 program files on 32-bit Windows; it is
        // skipped rather than failed.
        if (!chemin) continue;
        ++vus;
        EXPECT_EQ(refuser_dossier_protege(*chemin, true).value_or("<none>"), "protected folder (" + *chemin + ")");
    }
    // Without this count, a loop that skipped every folder would pass.
    EXPECT_GT(vus, 0);
}

}  // namespace
}  // namespace tolvex::essai_menage
