#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "aide/dossier_temp.hpp"
#include "aide/lecteurs.hpp"
#include "analyse/analyses.hpp"
#include "donnees/fichiers.hpp"

using namespace tolvex;
using namespace std::chrono_literals;
using tolvex::test::DossierTemp;
using tolvex::test::VariableTemp;

namespace {

// The repaint slot is set once per process; tests change what it does.
std::mutex verrou_crochet;
std::function<void()> crochet;

// The hook runs under its lock, so clearing it also waits for a call in flight.
void installer_crochet() {
    publier_contexte_fenetre([] {
        std::lock_guard v(verrou_crochet);
        if (crochet) crochet();
    });
}

void definir_crochet(std::function<void()> f) {
    std::lock_guard v(verrou_crochet);
    crochet = std::move(f);
}

// Waits for the worker to end, then for its last repaint hook to return; the
// bound only keeps a fault from hanging the run.
bool attendre_fin() {
    for (int i = 0; i < 3000; ++i) {
        if (!etat_analyses().en_cours.load()) {
            definir_crochet(nullptr);
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

class Analyses : public ::testing::Test {
protected:
    DossierTemp donnees;
    VariableTemp appdata{"APPDATA", donnees.texte()};
    test::LecteursFixture lecteurs;

    void SetUp() override {
        installer_crochet();
        definir_crochet(nullptr);
        ASSERT_TRUE(attendre_fin());
        enregistrer_releves.store(true);
        std::lock_guard r(etat_analyses().verrou_resultats);
        etat_analyses().resultats.clear();
    }
    void TearDown() override {
        definir_crochet(nullptr);
        attendre_fin();
    }
};

}  // namespace

TEST_F(Analyses, FileSansDoublonNiLecteurAbsent) {
    std::vector<std::string> vus;
    std::mutex v;
    definir_crochet([&] {
        std::lock_guard g(etat_analyses().verrou_lecteur);
        std::lock_guard l(v);
        if (!etat_analyses().lecteur_en_cours.empty() &&
            (vus.empty() || vus.back() != etat_analyses().lecteur_en_cours))
            vus.push_back(etat_analyses().lecteur_en_cours);
    });
    const auto avant = etat_analyses().analyses_terminees.load();
    lancer_analyses({lecteurs.lettre(0, "c:"), lecteurs.lettre(0, "C:"), "Q:"});
    ASSERT_TRUE(attendre_fin());
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 1);
    {
        std::lock_guard l(v);
        EXPECT_EQ(vus, std::vector<std::string>{lecteurs.lettre(0, "C:")});
    }
    std::lock_guard r(etat_analyses().verrou_resultats);
    ASSERT_EQ(etat_analyses().resultats.count(lecteurs.lettre(0, "C:")), 1u);
    const Analyse& a = etat_analyses().resultats.at(lecteurs.lettre(0, "C:"));
    EXPECT_EQ(a.arbre.fichiers, 3u);
    EXPECT_EQ(a.arbre.octets, 3000u);
}

TEST_F(Analyses, ReleveEcritAvantLaPublication) {
    std::size_t releves_au_moment = 99;
    const std::string c = lecteurs.lettre(0, "C:");
    const auto avant = etat_analyses().analyses_terminees.load();
    // A second drive queued behind the first: when its walk starts, the
    // first one is published and its reading must already be in the file.
    definir_crochet([&] {
        std::lock_guard g(etat_analyses().verrou_lecteur);
        if (etat_analyses().lecteur_en_cours == lecteurs.lettre(1, "D:") && releves_au_moment == 99)
            releves_au_moment = charger_historique(c).size();
    });
    lancer_analyses({c, lecteurs.lettre(1, "D:")});
    ASSERT_TRUE(attendre_fin());
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 2);
    EXPECT_EQ(releves_au_moment, 1u);
    const auto releves = charger_historique(c);
    ASSERT_EQ(releves.size(), 1u);
    EXPECT_GT(releves[0].total, 0u);
    EXPECT_EQ(releves[0].tailles.size(), 1u);  // the root only: nothing reaches 256 MiB
    EXPECT_EQ(releves[0].tailles.begin()->first, c + "\\");
    // The same reading is handed to the window, with the file as it is now.
    std::lock_guard r(etat_analyses().verrou_remis);
    const auto remis = etat_analyses().releves_remis.find(c);
    ASSERT_NE(remis, etat_analyses().releves_remis.end());
    EXPECT_EQ(remis->second.releve, releves[0]);
    EXPECT_EQ(remis->second.apres, empreinte_historique(c));
    EXPECT_FALSE(remis->second.avant.fichier.existe);
}

TEST_F(Analyses, SansDroitsPublieSansEcrire) {
    enregistrer_releves.store(false);
    const auto avant = etat_analyses().analyses_terminees.load();
    lancer_analyses({lecteurs.lettre(0, "C:")});
    ASSERT_TRUE(attendre_fin());
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 1);
    EXPECT_TRUE(charger_historique(lecteurs.lettre(0, "C:")).empty());
    std::lock_guard r(etat_analyses().verrou_resultats);
    EXPECT_EQ(etat_analyses().resultats.count(lecteurs.lettre(0, "C:")), 1u);
}

TEST_F(Analyses, ReleveNonEnregistreSignaleUneFois) {
    const std::string c = lecteurs.lettre(0, "C:");
    (void)prendre_avis();
    // A history file that exists and cannot be read: the reading is not
    // saved over it, and the window is told with the system's message.
    std::filesystem::create_directories(donnees.natif() / "Tolvex" / nom_fichier_lecteur("historique", c) / "x");
    const auto avant = etat_analyses().analyses_terminees.load();
    lancer_analyses({c});
    ASSERT_TRUE(attendre_fin());
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 1);
    {
        std::lock_guard r(etat_analyses().verrou_resultats);
        EXPECT_EQ(etat_analyses().resultats.count(c), 1u) << "the analysis is still published";
    }
    const auto avis = prendre_avis();
    ASSERT_EQ(avis.size(), 1u);
    EXPECT_EQ(avis[0].genre, AvisDonnees::Genre::releve_non_enregistre);
    EXPECT_EQ(avis[0].fichier, c);
    EXPECT_NE(avis[0].detail.find("(os error "), std::string::npos) << avis[0].detail;
    EXPECT_TRUE(prendre_avis().empty());
    EXPECT_TRUE(std::filesystem::is_directory(donnees.natif() / "Tolvex" / nom_fichier_lecteur("historique", c) / "x"));
}

TEST_F(Analyses, AnnulationNePublieRien) {
    const std::string c = lecteurs.lettre(0, "C:");
    bool occupe_pendant = false;
    // Cancel from inside the worker, once the drive is taken and its
    // counters reset, just before its walk.
    definir_crochet([&] {
        std::string courant;
        {
            std::lock_guard g(etat_analyses().verrou_lecteur);
            courant = etat_analyses().lecteur_en_cours;
        }
        if (courant == c && !etat_analyses().progression.arret.load()) {
            occupe_pendant = est_lecteur_occupe(lecteurs.lettre(0, "c:"));
            arreter_analyses();
        }
    });
    const auto avant = etat_analyses().analyses_terminees.load();
    lancer_analyses({c, lecteurs.lettre(1, "D:")});
    ASSERT_TRUE(attendre_fin());
    EXPECT_TRUE(occupe_pendant);
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant);
    EXPECT_FALSE(etat_analyses().en_cours.load());
    EXPECT_TRUE(charger_historique(c).empty());
    EXPECT_FALSE(est_lecteur_occupe(c));
    std::lock_guard r(etat_analyses().verrou_resultats);
    EXPECT_TRUE(etat_analyses().resultats.empty()) << "D: was dropped from the queue too";
}

TEST_F(Analyses, RelancerLeLecteurEnCours) {
    const std::string c = lecteurs.lettre(0, "C:");
    const std::string d = lecteurs.lettre(1, "D:");
    std::vector<std::string> ordre;
    bool relance = false;
    definir_crochet([&] {
        std::string courant;
        {
            std::lock_guard g(etat_analyses().verrou_lecteur);
            courant = etat_analyses().lecteur_en_cours;
        }
        if (courant.empty() || (!ordre.empty() && ordre.back() == courant)) return;
        ordre.push_back(courant);
        if (courant == c && !relance) {
            relance = true;
            lancer_analyses({c});  // running: skipped
            EXPECT_TRUE(est_lecteur_occupe(d));  // still waiting behind c
        }
        if (courant == d && ordre.size() == 2) lancer_analyses({c});  // done: queued again
    });
    lancer_analyses({c, d});
    ASSERT_TRUE(attendre_fin());
    EXPECT_EQ(ordre, (std::vector<std::string>{c, d, c}));
}

TEST_F(Analyses, AnalyserApresArreterRelanceLeLecteur) {
    // Stop, then at once "Analyse now" for the same drive, while its walk
    // still winds down: the drive is analysed again, not skipped as running.
    const std::string c = lecteurs.lettre(0, "C:");
    bool demande = false;
    definir_crochet([&] {
        std::string courant;
        {
            std::lock_guard g(etat_analyses().verrou_lecteur);
            courant = etat_analyses().lecteur_en_cours;
        }
        if (courant == c && !demande && !etat_analyses().progression.arret.load()) {
            demande = true;
            arreter_analyses();
            lancer_analyses({lecteurs.lettre(0, "c:")});
            EXPECT_TRUE(est_lecteur_occupe(c));
        }
    });
    const auto avant = etat_analyses().analyses_terminees.load();
    lancer_analyses({c});
    ASSERT_TRUE(attendre_fin());
    EXPECT_TRUE(demande);
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 1);
    std::lock_guard r(etat_analyses().verrou_resultats);
    EXPECT_EQ(etat_analyses().resultats.count(c), 1u);
}

TEST_F(Analyses, ArretJusteApresLaPriseDuLecteurTient) {
    // Stop lands once the worker has taken D: from the queue but before it
    // names D: its current drive: that Stop is for D: and must hold.
    const std::string c = lecteurs.lettre(0, "C:");
    const std::string d = lecteurs.lettre(1, "D:");
    std::mutex v;
    std::condition_variable cv;
    bool tenu = false, lacher = false;
    std::thread gardien;
    definir_crochet([&] {
        {
            std::lock_guard g(etat_analyses().verrou_lecteur);
            if (etat_analyses().lecteur_en_cours != c || gardien.joinable()) return;
        }
        // Holds the current-drive lock from C:'s walk on, so the worker
        // stops on it once it has taken D:.
        gardien = std::thread([&] {
            std::lock_guard g(etat_analyses().verrou_lecteur);
            std::unique_lock l(v);
            tenu = true;
            cv.notify_all();
            cv.wait(l, [&] { return lacher; });
        });
        std::unique_lock l(v);
        cv.wait(l, [&] { return tenu; });
    });
    const auto avant = etat_analyses().analyses_terminees.load();
    lancer_analyses({c, d});
    // C: published and the queue empty: the worker has taken D:.
    bool pris = false;
    for (int i = 0; i < 3000 && !pris; ++i) {
        {
            std::lock_guard f(etat_analyses().verrou_file);
            pris = etat_analyses().file_attente.empty() && etat_analyses().analyses_terminees.load() == avant + 1;
        }
        if (!pris) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(pris);
    arreter_analyses();
    {
        std::lock_guard l(v);
        lacher = true;
    }
    cv.notify_all();
    ASSERT_TRUE(attendre_fin());
    gardien.join();
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 1);
    std::lock_guard r(etat_analyses().verrou_resultats);
    EXPECT_EQ(etat_analyses().resultats.count(c), 1u);
    EXPECT_EQ(etat_analyses().resultats.count(d), 0u) << "the walk of D: went on after Stop";
}

TEST_F(Analyses, DemandesConcurrentesToutesServies) {
    // Requests racing with the worker's end: every request made is served by
    // a worker that started after it, never lost.
    const std::string c = lecteurs.lettre(0, "C:");
    for (int tour = 0; tour < 20; ++tour) {
        const auto avant = etat_analyses().analyses_terminees.load();
        std::vector<std::thread> fils;
        for (int f = 0; f < 4; ++f) fils.emplace_back([&] { lancer_analyses({c}); });
        for (auto& t : fils) t.join();
        ASSERT_TRUE(attendre_fin());
        EXPECT_GE(etat_analyses().analyses_terminees.load(), avant + 1);
        EXPECT_FALSE(est_lecteur_occupe(c));
    }
}

#if GTEST_HAS_DEATH_TEST
namespace {

// The program ending while its worker still runs (nobody joins it).
std::optional<test::LecteursFixture> lecteurs_sortie;
std::atomic<int> appels_sortie{0};
std::atomic<bool> liberer_sortie{false};

// Registered before the shared state exists, so it runs after whatever
// destructors exit gives that state; only then is the worker let go.
void apres_les_destructeurs() {
    liberer_sortie = true;
    for (int i = 0; i < 1000 && appels_sortie.load() < 2; ++i) std::this_thread::sleep_for(10ms);
    const bool fini = appels_sortie.load() >= 2;
    lecteurs_sortie.reset();
    std::_Exit(fini ? 0 : 4);
}

}  // namespace

TEST(AnalysesALaSortie, LeTravailleurSurvitALaFinDuProgramme) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(apres_les_destructeurs);
            lecteurs_sortie.emplace();
            enregistrer_releves.store(false);
            // A heap-held capture: called through a destroyed slot, it reads freed memory.
            publier_contexte_fenetre([temoin = std::string(64, 'r')] {
                if (temoin != std::string(64, 'r')) std::_Exit(3);
                if (++appels_sortie == 1)
                    while (!liberer_sortie.load()) std::this_thread::yield();
            });
            lancer_analyses({lecteurs_sortie->lettre(0, "C:")});
            while (appels_sortie.load() == 0) std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif
