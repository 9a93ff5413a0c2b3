#include <gtest/gtest.h>

#include <thread>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "commun/chemin.hpp"
#include "commun/date.hpp"
#include "donnees/fichiers.hpp"

using namespace tolvex;
using tolvex::test::DossierTemp;
using tolvex::test::VariableTemp;

namespace {

class Donnees : public test::FichiersDonneesTest {
protected:
    static Releve releve(std::uint64_t libre) {
        return Releve{"2026-01-01T00:00:00+01:00", libre, 1000, 1.5, {{"C:\\", 900}}};
    }
};

}  // namespace

TEST_F(Donnees, DossierSousAppdataEtRepliRelatif) {
    const std::string dossier = trouver_dossier_donnees();
    EXPECT_TRUE(std::filesystem::is_directory(temp.natif() / "Tolvex")) << dossier;

    VariableTemp sans{"APPDATA", std::nullopt};
    const auto avant = std::filesystem::current_path();
    std::filesystem::current_path(temp.natif());
    EXPECT_EQ(trouver_dossier_donnees(), ".\\Tolvex");
    ASSERT_TRUE(enregistrer_json("reglages.json", Reglages{}));
    std::filesystem::current_path(avant);
    EXPECT_TRUE(std::filesystem::exists(temp.natif() / "Tolvex" / "reglages.json"));
}

TEST_F(Donnees, SauvegardeExacteSansRetourFinal) {
    FichierPerso f{{}, {"C:\\Windows\\Temp"}};
    ASSERT_TRUE(enregistrer_json("catalogue.json", f));
    EXPECT_EQ(lire("catalogue.json"), "{\n  \"coupables\": [],\n  \"masques\": [\n    \"C:\\\\Windows\\\\Temp\"\n  ]\n}");
    EXPECT_FALSE(std::filesystem::exists(fichier("catalogue.json.tmp")));
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "catalogue.json"), FichierPerso{}), f);
}

TEST_F(Donnees, FichierInvalideLuCommeDefautPuisRemplace) {
    const Reglages defaut{};
    const struct {
        const char* contenu;
    } cas[] = {{"{pas du json"}, {""}, {"{\"langue\": \"fr\xFF\"}"}, {"{\"intervalle_analyse_jours\": -1}"}};
    for (const auto& c : cas) {
        ecrire("reglages.json", c.contenu);
        EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), defaut), defaut) << c.contenu;
        EXPECT_EQ(lire("reglages.json"), c.contenu) << "the bad file is left as it is";
    }
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "absent.json"), defaut), defaut);
    Reglages r;
    r.langue = "en";
    ASSERT_TRUE(enregistrer_json("reglages.json", r));
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), defaut), r);
}

TEST_F(Donnees, ArretEntreEcritureEtRenommageGardeLAncien) {
    Reglages ancien;
    ancien.langue = "fr";
    ASSERT_TRUE(enregistrer_json("reglages.json", ancien));
    // What a save killed before its rename leaves behind: a partial temporary file.
    ecrire("reglages.json.tmp", "{\"langue\": \"e");
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), Reglages{}), ancien);
    Reglages nouveau;
    nouveau.langue = "en";
    ASSERT_TRUE(enregistrer_json("reglages.json", nouveau));
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), Reglages{}), nouveau);
    EXPECT_FALSE(std::filesystem::exists(fichier("reglages.json.tmp")));
}

TEST_F(Donnees, RenommageEchoueLaisseLeTemporaire) {
    // A folder in place of the target makes the rename fail.
    std::filesystem::create_directories(fichier("points-D.json") / "occupe");
    const auto r = enregistrer_json("points-D.json", Points{{{"d", 1}}});
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.erreur().empty());
    EXPECT_TRUE(std::filesystem::is_directory(fichier("points-D.json") / "occupe"));
    EXPECT_NE(lire("points-D.json.tmp").find("\"d\""), std::string::npos);
}

TEST_F(Donnees, EcritureTemporaireEchoueLaisseLaCible) {
    ASSERT_TRUE(enregistrer_json("reglages.json", Reglages{}));
    const std::string avant = lire("reglages.json");
    std::filesystem::create_directories(fichier("reglages.json.tmp"));
    Reglages r;
    r.langue = "en";
    EXPECT_FALSE(enregistrer_json("reglages.json", r));
    EXPECT_EQ(lire("reglages.json"), avant);
}

TEST_F(Donnees, NomsDesFichiersParLecteur) {
    EXPECT_EQ(nom_fichier_lecteur("historique", "c:"), "historique-C.json");
    EXPECT_EQ(nom_fichier_lecteur("points", "D:"), "points-D.json");
    EXPECT_EQ(nom_fichier_lecteur("points", "e:::"), "points-E.json");
    ecrire("historique.json", "{\"releves\": []}");
    ecrire("points.json", "{\"points\": []}");
    EXPECT_EQ(nom_fichier_lecteur("historique", "c:"), "historique.json");
    EXPECT_EQ(nom_fichier_lecteur("historique", "D:"), "historique-D.json");
    EXPECT_EQ(nom_fichier_lecteur("historique", "C:\\"), "historique-C:\\.json");  // not exactly two characters
    ecrire("points-C.json", "{\"points\": []}");
    EXPECT_EQ(nom_fichier_lecteur("points", "C:"), "points-C.json");
}

TEST_F(Donnees, MigrationDeLHistoriqueAncien) {
    Historique ancien{{releve(1), releve(2)}};
    ecrire("historique.json", ecrire_json(ancien));
    const std::string octets = lire("historique.json");
    EXPECT_EQ(charger_historique("C:"), ancien.releves);
    EXPECT_TRUE(charger_historique("D:").empty());
    ajouter_releve("c:", releve(3));
    const auto releves = charger_historique("C:");
    ASSERT_EQ(releves.size(), 3u);
    EXPECT_EQ(releves[2].libre, 3u);
    EXPECT_TRUE(std::filesystem::exists(fichier("historique-C.json")));
    EXPECT_EQ(lire("historique.json"), octets);
}

TEST_F(Donnees, QuaranteRelevesAuPlus) {
    for (std::uint64_t i = 1; i <= 41; ++i) ajouter_releve("D:", releve(i));
    const auto releves = charger_historique("D:");
    ASSERT_EQ(releves.size(), 40u);
    EXPECT_EQ(releves.front().libre, 2u);
    EXPECT_EQ(releves.back().libre, 41u);
}

TEST_F(Donnees, UnPointToutesLesSixHeures) {
    const DateLocale t0{1767222000, 250000000, 3600};
    auto plus = [&](std::int64_t s) { return DateLocale{t0.secondes + s, t0.nanos, t0.decalage}; };
    ajouter_point("C:", 100, t0);
    ajouter_point("C:", 101, plus(21599));
    ASSERT_EQ(charger_points("C:").size(), 1u);
    ajouter_point("C:", 102, plus(21600));
    auto points = charger_points("C:");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (Point{"2026-01-01T00:00:00.250+01:00", 100}));
    EXPECT_EQ(points[1].second, 102u);

    // A last point in the future blocks until now is 21600 s past it.
    ecrire("points-D.json", ecrire_json(Points{{{ecrire_rfc3339(plus(50000)), 1}}}));
    ajouter_point("D:", 2, t0);
    ajouter_point("D:", 3, plus(71599));
    EXPECT_EQ(charger_points("D:").size(), 1u);
    ajouter_point("D:", 4, plus(71600));
    EXPECT_EQ(charger_points("D:").size(), 2u);

    // A last date that does not parse never blocks.
    ecrire("points-E.json", ecrire_json(Points{{{"hier", 1}}}));
    ajouter_point("E:", 2, t0);
    EXPECT_EQ(charger_points("E:").size(), 2u);
}

TEST_F(Donnees, DeuxMillePointsAuPlus) {
    Points p;
    for (int i = 0; i < 2000; ++i) p.points.emplace_back("2020-01-01T00:00:00+00:00", static_cast<std::uint64_t>(i));
    ecrire("points-F.json", ecrire_json(p));
    ajouter_point("F:", 9999, DateLocale{1767222000, 0, 0});
    const auto points = charger_points("F:");
    ASSERT_EQ(points.size(), 2000u);
    EXPECT_EQ(points.front().second, 1u);
    EXPECT_EQ(points.back().second, 9999u);
}

TEST_F(Donnees, AjoutsConcurrentsSansPerte) {
    std::vector<std::thread> fils;
    for (int f = 0; f < 6; ++f)
        fils.emplace_back([f] {
            for (int i = 0; i < 5; ++i) ajouter_releve(f % 2 ? "C:" : "D:", releve(static_cast<std::uint64_t>(f * 10 + i)));
        });
    for (auto& t : fils) t.join();
    EXPECT_EQ(charger_historique("C:").size(), 15u);
    EXPECT_EQ(charger_historique("D:").size(), 15u);
}
