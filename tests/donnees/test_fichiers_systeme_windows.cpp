// The data files against what Windows does to them: a file held by another
// program (an antivirus, a sync client), a data folder whose path holds
// "..", and links planted in the data folder (hard links through the API,
// other links as POSIX links under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "aide/wine.hpp"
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

// The number of names of a file, and whether it is a reparse point; none
// when it cannot be opened as itself.
struct Nature {
    DWORD liens = 0;
    bool reparse = false;
};
std::optional<Nature> nature(const std::filesystem::path& p) {
    HANDLE h = CreateFileW(p.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL lu = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!lu) return std::nullopt;
    return Nature{info.nNumberOfLinks, (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0};
}

Releve releve(std::uint64_t libre) { return Releve{"2026-01-01T00:00:00+01:00", libre, 1000, 1.5, {{"C:\\", 900}}}; }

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

TEST_F(DonneesWindows, LienAuNomTemporaireJamaisSuivi) {
    // A file and a folder outside the data folder (but inside the test's
    // own, see lien_posix), and a link to one of them at the temporary name
    // of each save.
    const std::filesystem::path dehors = temp.natif() / "dehors";
    std::filesystem::create_directories(dehors / "dossier");
    std::ofstream(dehors / "dossier" / "garde", std::ios::binary) << "intact";
    enum class Lien { dur, posix_fichier, posix_dossier };
    const struct {
        std::string nom;
        std::function<Resultat<void>()> sauver;
        Lien lien;
    } cas[] = {
        {"reglages.json", [] { return enregistrer_reglages(Reglages{.langue = "en"}); }, Lien::dur},
        {"historique-C.json", [] { return ajouter_releve("C:", releve(5)); }, Lien::dur},
        {"reglages.json", [] { return enregistrer_reglages(Reglages{.langue = "en"}); }, Lien::posix_fichier},
        {"reglages.json", [] { return enregistrer_reglages(Reglages{.langue = "en"}); }, Lien::posix_dossier},
        {"historique-C.json", [] { return ajouter_releve("C:", releve(5)); }, Lien::posix_dossier},
    };
    std::vector<std::unique_ptr<test::LienPosixRetire>> liens;
    int n = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom + " case " + std::to_string(n));
        if (c.lien != Lien::dur && !test::sous_wine()) continue;  // the API makes no such link without privilege
        const std::filesystem::path victime = dehors / ("victime-" + std::to_string(n++));
        std::ofstream(victime, std::ios::binary) << "intact";
        std::filesystem::create_directories(fichier(c.nom).parent_path());
        const std::filesystem::path tmp = fichier(c.nom + ".tmp");
        switch (c.lien) {
            case Lien::dur: ASSERT_TRUE(CreateHardLinkW(tmp.c_str(), victime.c_str(), nullptr)); break;
            case Lien::posix_fichier: ASSERT_TRUE(test::lien_posix(test::chemin_unix(victime), tmp)); break;
            case Lien::posix_dossier: ASSERT_TRUE(test::lien_posix(test::chemin_unix(dehors / "dossier"), tmp)); break;
        }
        if (c.lien != Lien::dur) liens.push_back(std::make_unique<test::LienPosixRetire>(tmp));
        const std::string avant = lire(c.nom);
        const auto r = c.sauver();
        EXPECT_EQ(test::lire_tout(victime), "intact");
        EXPECT_EQ(test::lire_tout(dehors / "dossier" / "garde"), "intact");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dehors / "dossier"), {}), 1);
        if (c.lien == Lien::posix_dossier) {
            // Wine opens such a link as the folder it names: it can be
            // neither removed nor replaced, and the save fails having
            // written nothing anywhere.
            EXPECT_FALSE(r);
            EXPECT_EQ(lire(c.nom), avant);
            continue;
        }
        ASSERT_TRUE(r) << r.erreur();
        const auto cible = nature(fichier(c.nom));
        ASSERT_TRUE(cible);
        EXPECT_FALSE(cible->reparse);
        EXPECT_EQ(cible->liens, 1u);
        EXPECT_FALSE(nature(tmp));
    }
    EXPECT_EQ(charger_reglages().langue, "en");
    EXPECT_EQ(charger_historique("C:").size(), 1u);
}

TEST_F(DonneesWindows, DossierDeDonneesEnLienJamaisNettoye) {
    if (!test::sous_wine()) GTEST_SKIP() << "the link is made as a POSIX link, under Wine";
    // The data folder is a link to another folder of the test's own: what
    // that one holds is not the program's.
    const std::filesystem::path ailleurs = temp.natif() / "ailleurs";
    for (const char* nom : {"reglages.json.tmp", "historique-C.json.tmp"}) ecrire_ancien(ailleurs / nom, nom);
    ASSERT_TRUE(test::lien_posix(test::chemin_unix(ailleurs), temp.natif() / "Tolvex"));
    const test::LienPosixRetire retrait(temp.natif() / "Tolvex");
    retirer_temporaires_abandonnes();
    EXPECT_EQ(test::lire_tout(ailleurs / "reglages.json.tmp"), "reglages.json.tmp");
    EXPECT_EQ(test::lire_tout(ailleurs / "historique-C.json.tmp"), "historique-C.json.tmp");
}
