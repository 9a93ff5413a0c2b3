// The data files against what Windows does to them: a file held by another
// program (an antivirus, a sync client) and a data folder whose path holds
// "..".
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "commun/chemin.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"

using namespace tolvex;
using namespace std::chrono_literals;

namespace {

class DonneesWindows : public test::FichiersDonneesTest {};

// Opens the file with no sharing, as a program that holds it would.
HANDLE tenir(const std::filesystem::path& p) {
    return CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

}  // namespace

TEST_F(DonneesWindows, FichierTenuUnMomentLuApresUnNouvelEssai) {
    ASSERT_TRUE(enregistrer_json("reglages.json", Reglages{.langue = "fr"}));
    HANDLE h = tenir(fichier("reglages.json"));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::thread liberation([h] {
        std::this_thread::sleep_for(150ms);
        CloseHandle(h);
    });
    const Reglages r = charger_reglages();
    liberation.join();
    EXPECT_EQ(r.langue, "fr");
}

TEST_F(DonneesWindows, FichierTenuJamaisRemplace) {
    ASSERT_TRUE(enregistrer_json("reglages.json", Reglages{.langue = "fr"}));
    const std::string avant = lire("reglages.json");
    HANDLE h = tenir(fichier("reglages.json"));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    Reglages r = charger_reglages();
    EXPECT_EQ(r.langue, "auto");  // the defaults
    CloseHandle(h);
    // Let go of by the time of the save: the values made from the defaults
    // still never replace it.
    r.langue = "en";
    const auto e = enregistrer_reglages(r);
    ASSERT_FALSE(e);
    // ERROR_SHARING_VIOLATION
    EXPECT_NE(e.erreur().find("(os error 32)"), std::string::npos) << e.erreur();
    EXPECT_EQ(lire("reglages.json"), avant);
    EXPECT_FALSE(std::filesystem::exists(fichier("reglages.json.tmp")));
    // Free again, it reads, and the next save replaces it.
    EXPECT_EQ(charger_reglages().langue, "fr");
    ASSERT_TRUE(enregistrer_reglages(r));
    EXPECT_EQ(charger_reglages().langue, "en");
}

TEST(DonneesWindowsAppdata, CheminAvecPointsPoint) {
    test::DossierTemp temp;
    std::filesystem::create_directories(temp.natif() / "AppData");
    // APPDATA=...\AppData\..\dd: the files go to ...\dd\Tolvex.
    test::VariableTemp appdata("APPDATA", chemin_depuis_natif(temp.natif()) + "\\AppData\\..\\dd");
    ASSERT_TRUE(enregistrer_json("reglages.json", Reglages{.langue = "en"}));
    ASSERT_TRUE(ajouter_point("C:", 42));
    EXPECT_TRUE(std::filesystem::exists(temp.natif() / "dd" / "Tolvex" / "reglages.json"));
    EXPECT_EQ(charger_reglages().langue, "en");
    EXPECT_EQ(charger_points("C:").size(), 1u);
}
