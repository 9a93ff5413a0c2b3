// What only the Windows build can show: a file held open by another
// handle, which DeleteFileW refuses.
#include <windows.h>

#include <gtest/gtest.h>

#include "menage/actions.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

TEST(SuppressionWindows, FichierEnCoursDUsageCompteEtSonDossierReste) {
    Arbre a;
    a.fichier("libre/f", 2);
    a.fichier("occupe/ouvert", 3);
    a.fichier("occupe/autre", 4);
    HANDLE h = CreateFileW(a.natif("occupe/ouvert").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto r = appliquer_action(Supprimer{}, a.chemin(), {});
    CloseHandle(h);
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 2, 6, 1}));
    EXPECT_TRUE(fs::exists(a.natif("occupe/ouvert")));
    EXPECT_FALSE(fs::exists(a.natif("occupe/autre")));
    EXPECT_FALSE(fs::exists(a.natif("libre")));
}

TEST(SuppressionWindows, FichierSeulEnCoursDUsageDonneLErreurSysteme) {
    Arbre a;
    a.fichier("ouvert", 3);
    HANDLE h =
        CreateFileW(a.natif("ouvert").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto r = appliquer_action(Supprimer{}, a.chemin("ouvert"), {});
    CloseHandle(h);
    ASSERT_FALSE(r.ok());
    // The wording is the system's; the code is ERROR_SHARING_VIOLATION.
    EXPECT_NE(r.erreur().find("(os error 32)"), std::string::npos) << r.erreur();
}

}  // namespace
}  // namespace tolvex::essai_menage
