#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "aide/dossier_temp.hpp"
#include "aide/lecteurs.hpp"
#include "analyse/analyses.hpp"
#include "analyse/nettoyage.hpp"
#include "format/format.hpp"
#include "menage/executeurs.hpp"
#include "systeme/drapeaux.hpp"

using namespace tolvex;
using namespace std::chrono_literals;

namespace {

std::optional<ResultatMenage> attendre_resultat() {
    for (int i = 0; i < 3000 && etat_menage().en_cours.load(); ++i) std::this_thread::sleep_for(10ms);
    std::lock_guard v(etat_menage().verrou);
    auto r = std::move(etat_menage().resultat);
    etat_menage().resultat.reset();
    return r;
}

class Nettoyage : public ::testing::Test {
protected:
    test::LecteursFixture lecteurs;
    std::string c = lecteurs.lettre(0, "C:");

    void SetUp() override {
        anglais.store(true);
        attendre_resultat();
        std::lock_guard r(etat_analyses().verrou_resultats);
        etat_analyses().resultats.clear();
    }
    void TearDown() override { anglais.store(false); }

    // The drive's analysis as the worker would have stored it.
    void analyser() {
        Progression p;
        Analyse a = scanner_lecteur(c + "\\", p);
        std::lock_guard r(etat_analyses().verrou_resultats);
        etat_analyses().resultats.insert_or_assign(c, std::move(a));
    }
    std::uint64_t octets_racine() {
        std::lock_guard r(etat_analyses().verrou_resultats);
        return etat_analyses().resultats.at(c).arbre.octets;
    }
};

}  // namespace

TEST_F(Nettoyage, SuppressionPuisGreffe) {
    analyser();
    ASSERT_EQ(octets_racine(), 3000u);
    const auto avant = etat_analyses().analyses_terminees.load();
    lancer_menage("Dossier a", Supprimer{}, c + "\\a", {}, false);
    const auto r = attendre_resultat();
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (ResultatMenage{"Dossier a", true, "2 files deleted (" + formater_taille(2000, true) + ")"}));
    EXPECT_EQ(octets_racine(), 1000u);
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 1);
    EXPECT_TRUE(std::filesystem::exists(lecteurs.racine(0) / "f1"));
    EXPECT_FALSE(std::filesystem::exists(lecteurs.racine(0) / "a" / "f2"));
}

TEST_F(Nettoyage, LesGrosFichiersSupprimesQuittentLaListe) {
    const std::uint64_t gros = taille_gros_fichier;
    for (const char* f : {"a/vieux.bin", "a/b/vieux.bin", "a/garde.iso", "ailleurs/vieux.bin"}) {
        const std::filesystem::path chemin = lecteurs.racine(0) / f;
        std::filesystem::create_directories(chemin.parent_path());
        std::ofstream{chemin}.close();
        std::filesystem::resize_file(chemin, gros);  // sparse
    }
    analyser();
    const auto liste = [&] {
        std::vector<std::string> noms;
        std::lock_guard r(etat_analyses().verrou_resultats);
        for (const GrosFichier& g : etat_analyses().resultats.at(c).gros_fichiers) noms.push_back(g.chemin);
        return noms;
    };
    ASSERT_EQ(liste().size(), 4u);
    lancer_menage("bin", Supprimer{"*.bin", 0, 0}, c + "\\a", {}, false);
    const auto r = attendre_resultat();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->message;
    // The files deleted under the cleaned folder leave; what stays there and
    // what lies elsewhere is kept, in its order.
    EXPECT_EQ(liste(), (std::vector<std::string>{c + "\\a\\garde.iso", c + "\\ailleurs\\vieux.bin"}));
}

TEST_F(Nettoyage, SuppressionSansRienTrouveDonneLaLigne) {
    lancer_menage("Rien", Supprimer{"*.introuvable", 0, 0}, c + "\\a", {}, false);
    const auto r = attendre_resultat();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(r->message, "0 files deleted (" + formater_taille(0, true) + ")");
}

TEST_F(Nettoyage, ActionEnEchecDonneSonTexte) {
    const auto avant = etat_analyses().analyses_terminees.load();
    lancer_menage("Info", Aucune{}, c + "\\a", {}, false);
    const auto r = attendre_resultat();
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (ResultatMenage{"Info", false, "no action defined"}));
    // No analysis of the drive: no graft, but the views still refresh.
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 1);
}

TEST_F(Nettoyage, PointDeRestaurationEchoueSansToucherAuxFichiers) {
    // Outside Windows PowerShell cannot start, so the restore point fails and
    // the deletion must not run. Wine has a PowerShell of its own.
    if (creer_point_restauration("sonde")) GTEST_SKIP() << "a PowerShell runs here: restore points do not fail";
    lancer_menage("Dossier a", Supprimer{}, c + "\\a", {}, true);
    const auto r = attendre_resultat();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->message.rfind("Cleanup NOT run: ", 0), 0u) << r->message;
    EXPECT_EQ(r->message.find('\n'), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(lecteurs.racine(0) / "a" / "f2"));
}

TEST_F(Nettoyage, UnSeulALaFois) {
    etat_menage().en_cours.store(true);  // a run under way
    lancer_menage("Second", Supprimer{}, c + "\\a", {}, false);
    std::this_thread::sleep_for(50ms);
    etat_menage().en_cours.store(false);
    EXPECT_FALSE(attendre_resultat());
    EXPECT_TRUE(std::filesystem::exists(lecteurs.racine(0) / "a" / "f2"));
}

TEST_F(Nettoyage, FichierSeulRescanneSonParent) {
    analyser();
    lancer_menage("f2", Supprimer{}, c + "\\a\\f2", {}, false);
    const auto r = attendre_resultat();
    ASSERT_TRUE(r);
    EXPECT_EQ(octets_racine(), 2000u) << r->message;
}

TEST(NettoyageChemins, DossierARescanner) {
    test::LecteursFixture lecteurs;
    const std::string c = lecteurs.lettre(0, "C:");
    struct Cas {
        std::string chemin;
        std::optional<std::string> attendu;
    };
    const Cas cas[] = {
        {c + "\\a", c + "\\a"},
        {c + "\\a\\f2", c + "\\a"},
        {c + "\\f1", c + "\\"},
        {c + "\\disparu\\x", c + "\\disparu"},
        {c + "\\disparu\\", c + "\\"},
        {"", std::nullopt},
        {"Q:", std::nullopt},
        {"Q:\\", std::nullopt},
    };
    for (const auto& k : cas) EXPECT_EQ(dossier_a_rescanner(k.chemin), k.attendu) << k.chemin;
}

TEST(NettoyageChemins, CleDuLecteur) {
    EXPECT_EQ(cle_lecteur("c:\\x"), "C:");
    EXPECT_EQ(cle_lecteur("D:"), "D:");
    EXPECT_EQ(cle_lecteur("x"), "C:");
    EXPECT_EQ(cle_lecteur("\xC3\xA9\xC3\xA9"), "\xC3\x89");  // two bytes that make one letter: its upper case
    EXPECT_EQ(cle_lecteur("a\xC3\xA9"), "C:");               // the second byte does not end a character
}

TEST(NettoyageEtat, SurvitALaFinDuProgramme) {
    // A run that ends while the program exits still finds its slot: the
    // state is not among what the exit destroys. The child registers its
    // check before the state exists, so the check runs after any
    // destruction of it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto enfant = [] {
        std::atexit([] { std::_Exit(etat_menage().resultat ? 0 : 1); });
        etat_menage().resultat = ResultatMenage{"x", true, ""};
        std::exit(2);
    };
    EXPECT_EXIT(enfant(), ::testing::ExitedWithCode(0), "");
}
