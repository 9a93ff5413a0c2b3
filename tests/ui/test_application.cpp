/*
 * Checks the window's per-frame logic without opening a window: a fake one records what each step
 * asks for, and time is passed in as a value, so waits of minutes cost nothing. The tests cover
 * banner messages, closing, the capture sequence, the cleanup dialog and the reloading of reading
 * histories. Much of the state is global (the running flags, the finished-work counter, the
 * handed-over readings, the language), so tests set what they depend on and put the analysis flag
 * back. The history tests share one temporary data folder and keep apart by using different drive
 * letters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "aide/analyse_publiee.hpp"
#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "analyse/analyses.hpp"
#include "commun/chemin.hpp"
#include "analyse/nettoyage.hpp"
#include "donnees/fichiers.hpp"
#include "ui/application.hpp"


using namespace tolvex;
using test::AnalysePubliee;
using namespace std::chrono_literals;

namespace {

// The data files these tests load (readings) come from a folder of their own.
const auto* const donnees = ::testing::AddGlobalTestEnvironment(new test::DonneesTemp);

// Records what the frame asks of the window.
class FenetreFactice : public ui::Fenetre {
public:
    // The test sets this one to simulate a close request; the flags below are written by the code
    // under test. Cancelling does not clear it, so a new fake stands for each new frame.
    bool fermeture = false;
    bool annulee = false, fermee = false, masquee = false;
    std::optional<std::chrono::milliseconds> delai;
    std::vector<std::function<void(const ui::Image&)>> captures;

    bool fermeture_demandee() const override { return fermeture; }
    void annuler_fermeture() override { annulee = true; }
    void fermer() override { fermee = true; }
    // Keeps the shortest delay asked for: 30 s followed by 100 ms leaves 100 ms. An empty value
    // means that no refresh was asked.
    void rafraichir_dans(std::chrono::milliseconds d) override { delai = delai ? std::min(*delai, d) : d; }
    // The handlers are stored, not run, so a test decides when the image arrives.
    void capturer(std::function<void(const ui::Image&)> t) override { captures.push_back(std::move(t)); }
    void masquer() override { masquee = true; }
    void montrer() override {}
    void* poignee_native() const override { return nullptr; }
    std::shared_ptr<ui::Reveil> reveil() const override { return nullptr; }
};

// Builds an application in capture mode, which is what a set captures value means; 2 images queue
// tabs 1 and 2. Keep images at 255 or below, as the loop counter is a std::uint8_t and could not
// reach a larger bound.
Application application_capture(std::string lecteur, std::size_t images) {
    Application app;
    app.lecteur = std::move(lecteur);
    app.fenetres = std::make_shared<FenetresPartagees>();
    app.captures = std::vector<Capture>();
    for (std::uint8_t i = 0; i < images; ++i) app.captures->push_back(Capture{static_cast<std::uint8_t>(i + 1), "x.jpg"});
    return app;
}

}  // namespace

TEST(Application, IndexDeComparaison) {
    struct Cas {
        std::size_t index, nombre;
        bool reinitialiser;
        std::size_t attendu;
    };
    // The default is the reading before the latest, nombre - 2: 5 readings give 3. With 0 or 1
    // reading the result must be 0, where a plain unsigned subtraction would wrap around. Index 9
    // of 5 is out of range and also falls back to 3.
    const Cas cas[] = {
        {0, 0, true, 0}, {0, 1, true, 0}, {0, 2, true, 0}, {1, 5, true, 3},
        {1, 5, false, 1},  // a chosen earlier reading stays
        {4, 5, false, 3},  // the latest one is not a comparison: back to the default
        {9, 5, false, 3}, {0, 1, false, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(choisir_index_comparaison(c.index, c.nombre, c.reinitialiser), c.attendu)
            << c.index << " " << c.nombre << " " << c.reinitialiser;
}

TEST(Application, TexteDuResultatDeNettoyage) {
    EXPECT_EQ(texte_resultat_menage({"Cache", true, ""}, false), "Cache : nettoyage fait");
    EXPECT_EQ(texte_resultat_menage({"Cache", true, "3 fichiers supprimés (1,0 Go)"}, false),
              "Cache : nettoyage fait\n3 fichiers supprimés (1,0 Go)");
    EXPECT_EQ(texte_resultat_menage({"Cache", false, "refusé"}, false), "Cache : échec du nettoyage\nrefusé");
    // An empty detail must leave no trailing line break. The last argument selects English.
    EXPECT_EQ(texte_resultat_menage({"Cache", false, ""}, true), "Cache : cleanup failed");
    EXPECT_EQ(texte_resultat_menage({"Cache", true, "x"}, true), "Cache : cleanup done\nx");
}

TEST(Application, ResultatDeNettoyagePrisDansLeBandeau) {
    Application app;
    app.fenetres = std::make_shared<FenetresPartagees>();
    {
        // The lock lives in its own block so that it is released before prendre_resultat_menage
        // runs; that call may need the same mutex.
        std::lock_guard v(etat_menage().verrou);
        etat_menage().resultat = ResultatMenage{"Cache", false, "disque plein"};
    }
    // The language is a global that another test may have changed, and the expected text below is
    // French.
    anglais.store(false);
    EXPECT_TRUE(prendre_resultat_menage(app));
    EXPECT_EQ(app.message, "Cache : échec du nettoyage\ndisque plein");
    EXPECT_FALSE(app.message_ok);
    EXPECT_FALSE(etat_menage().resultat);
    // Taking the result empties it, so a second call returns false and leaves the banner as it
    // was.
    EXPECT_FALSE(prendre_resultat_menage(app));
    EXPECT_EQ(app.message, "Cache : échec du nettoyage\ndisque plein");
}

TEST(Application, AvisDesDonneesPrisDansLeBandeau) {
    (void)prendre_avis();
    Application app;
    // With the pending notices drained above, there is nothing to take and the message must stay
    // unset.
    EXPECT_FALSE(prendre_avis_donnees(app));
    EXPECT_FALSE(app.message);
    signaler_avis({AvisDonnees::Genre::copie_illisible, "reglages.json", "C:\\T\\reglages.json.illisible-20261231-101500"});
    signaler_avis({AvisDonnees::Genre::releve_non_enregistre, "D:", "Espace insuffisant (os error 112)"});
    anglais.store(false);
    // Set to true beforehand so that the false expected below can only come from the call.
    app.message_ok = true;
    EXPECT_TRUE(prendre_avis_donnees(app));
    // Two notices waiting together share one banner, one per line, in the order in which they were
    // signalled.
    EXPECT_EQ(app.message,
              "reglages.json était illisible et a été remplacé ; l’ancien fichier est gardé sous "
              "C:\\T\\reglages.json.illisible-20261231-101500\n"
              "Relevé de D: non enregistré : Espace insuffisant (os error 112)");
    EXPECT_FALSE(app.message_ok);
    // Said once.
    app.message.reset();
    EXPECT_FALSE(prendre_avis_donnees(app));
    EXPECT_FALSE(app.message);
    EXPECT_EQ(texte_avis({AvisDonnees::Genre::releve_non_enregistre, "C:", "No space left on device (os error 28)"}, true),
              "Reading of C: not saved: No space left on device (os error 28)");
    EXPECT_EQ(texte_avis({AvisDonnees::Genre::copie_illisible, "catalogue.json", "X"}, true),
              "catalogue.json could not be read and was replaced; the old file is kept as X");
}

TEST(Application, FermetureMasqueSaufQuitterOuCapture) {
    Application app;
    app.fenetres = std::make_shared<FenetresPartagees>();
    app.lecteur = "Q:";
    FenetreFactice f;
    f.fermeture = true;
    debut_de_trame(app, f);
    EXPECT_TRUE(f.annulee);
    // An ordinary close request is cancelled and the window hidden, so the program keeps running.
    EXPECT_TRUE(f.masquee);
    EXPECT_EQ(f.delai, 30'000ms);  // nothing runs

    FenetreFactice quitter;
    quitter.fermeture = true;
    // With quitter set, the request must be left standing: cancelling it would keep the window
    // open.
    app.fenetres->quitter.store(true);
    debut_de_trame(app, quitter);
    EXPECT_FALSE(quitter.annulee);
    EXPECT_FALSE(quitter.masquee);

    Application capture = application_capture("Q:", 1);
    FenetreFactice c;
    c.fermeture = true;
    debut_de_trame(capture, c);
    EXPECT_FALSE(c.annulee);
    // A pending capture also lets the close through, and it asks for a quick next frame because
    // its steps advance by polling.
    EXPECT_EQ(c.delai, 100ms);
}

TEST(Application, PremiereTrameRafraichitToujours) {
    Application app;
    app.lecteur = "Q:";
    // Stale values on purpose: two states and an index beyond the readings, which the first frame
    // has to replace even though no analysis has just ended.
    app.etats.resize(2);
    app.index_comparaison = 7;
    FenetreFactice f;
    debut_de_trame(app, f);
    EXPECT_EQ(app.dernier_compte, etat_analyses().analyses_terminees.load());
    EXPECT_TRUE(app.etats.empty());  // no analysis of Q:
    EXPECT_EQ(app.index_comparaison, 0u);
}

TEST(Application, LettreEnMinusculesTrouveSonAnalyse) {
    // The first drive comes from the settings as written there.
    AnalysePubliee analyse("Q:");
    EXPECT_TRUE(a_une_analyse("q:"));
    EXPECT_FALSE(a_une_analyse("r:"));
    Application app;
    app.lecteur = "q:";
    // The path names the drive through %LECTEUR%, so the entry's state depends on q: leading to
    // the analysis published as Q:.
    app.catalogue.perso = {Coupable{.nom = "Racine", .type = "dossier", .chemin = "%LECTEUR%\\", .seuil_go = 1}};
    rafraichir_donnees(app, true);
    ASSERT_EQ(app.etats.size(), 1u);
    EXPECT_EQ(app.etats[0].etat, Etat::Ok);
}

// Walks two images through the whole sequence: select the tab, let it settle, ask once for the
// picture, handle it, move on, then close. Each step gets a fresh fake window, so what it records
// belongs to that step alone.
TEST(Application, EtapesDeCapture) {
    AnalysePubliee analyse("Q:");
    Application app = application_capture("Q:", 2);
    const auto t0 = Application::Horloge::now();
    FenetreFactice f1;
    etape_capture(app, f1, t0);
    EXPECT_EQ(app.onglet, 1);
    // The settling time counts from the first step that finds the analysis ready, not from the
    // start of the program.
    EXPECT_EQ(app.pret_depuis, t0);
    EXPECT_TRUE(f1.captures.empty());
    EXPECT_EQ(f1.delai, 100ms);

    // Strictly more than 1.2 s.
    FenetreFactice f2;
    etape_capture(app, f2, t0 + 1200ms);
    EXPECT_TRUE(f2.captures.empty());
    FenetreFactice f3;
    etape_capture(app, f3, t0 + 1201ms);
    ASSERT_EQ(f3.captures.size(), 1u);
    EXPECT_TRUE(app.capture_demandee);
    FenetreFactice f4;
    etape_capture(app, f4, t0 + 1500ms);
    EXPECT_TRUE(f4.captures.empty());  // asked once

    // The handler deals with the image (a .jpg: nothing written), the next tab comes.
    f3.captures[0](ui::Image{});
    FenetreFactice f5;
    etape_capture(app, f5, t0 + 2s);
    EXPECT_EQ(app.captures->size(), 1u);
    EXPECT_EQ(app.onglet, 2);
    EXPECT_FALSE(app.capture_demandee);
    // The settling time starts again for the new tab, so the second picture cannot show a tab that
    // has just been selected.
    EXPECT_EQ(app.pret_depuis, t0 + 2s);
    EXPECT_FALSE(f5.fermee);

    FenetreFactice f6;
    // 3300 ms is 1300 ms after the restart at 2 s, past the 1200 ms limit.
    etape_capture(app, f6, t0 + 3300ms);
    ASSERT_EQ(f6.captures.size(), 1u);
    f6.captures[0](ui::Image{});
    FenetreFactice f7;
    etape_capture(app, f7, t0 + 3400ms);
    EXPECT_TRUE(f7.fermee);
    EXPECT_TRUE(app.captures->empty());
    // The window also closes after a failed wait; this flag is what tells success from giving up.
    EXPECT_FALSE(app.capture_abandonnee);
}

namespace {

// One capture step at t; true when it gave up and closed the window.
bool abandon_a(Application& app, Application::Horloge::time_point t) {
    FenetreFactice f;
    etape_capture(app, f, t);
    EXPECT_TRUE(f.captures.empty());
    return f.fermee && app.capture_abandonnee;
}

}  // namespace

TEST(Application, CaptureAttendUneAnalyseDuLecteurChoisi) {
    Application app = application_capture("Q:", 1);
    const auto t0 = app.debut_capture;
    EXPECT_FALSE(abandon_a(app, t0 + 60s));
    EXPECT_FALSE(app.pret_depuis);
    // An analysis of another drive does not count.
    AnalysePubliee autre("R:");
    EXPECT_FALSE(abandon_a(app, t0 + 120s));
    EXPECT_FALSE(app.pret_depuis);
    // The limit is 120 s and must be exceeded: 120 s still waits, 121 s gives up.
    EXPECT_TRUE(abandon_a(app, t0 + 121s));
}

TEST(Application, CaptureAttendLaFinDUneLongueAnalyse) {
    // A walk longer than the wait: the count starts again once it ends.
    Application app = application_capture("Q:", 1);
    const auto t0 = app.debut_capture;
    etat_analyses().en_cours.store(true);
    // The outcome is kept in a variable so that the global flag can be restored before anything is
    // checked.
    const bool pendant = abandon_a(app, t0 + 300s);
    etat_analyses().en_cours.store(false);
    EXPECT_FALSE(pendant);
    // Counting restarts from the last step that saw the analysis running, at 300 s: 420 s is
    // exactly 120 s later and still waits, 421 s does not.
    EXPECT_FALSE(abandon_a(app, t0 + 420s));
    EXPECT_TRUE(abandon_a(app, t0 + 421s));
}

TEST(Application, PasDImagePendantUneAnalyse) {
    AnalysePubliee analyse("Q:");
    Application app = application_capture("Q:", 1);
    etat_analyses().en_cours.store(true);
    FenetreFactice f;
    etape_capture(app, f, Application::Horloge::now() + 10s);
    etat_analyses().en_cours.store(false);
    // A first step takes no picture anyway, so this is the telling check: settling does not begin
    // while an analysis runs, even when an earlier one is available.
    EXPECT_FALSE(app.pret_depuis);
    EXPECT_TRUE(f.captures.empty());
}

TEST(Application, DialogueDeNettoyage) {
    Application app;
    app.plan = PlanMenage{};
    // The three flags are confirm, cancel and close, in that order; a frame with none of them must
    // keep the plan.
    conclure_dialogue_menage(app, false, false, false);
    EXPECT_TRUE(app.plan);  // still pending
    conclure_dialogue_menage(app, false, true, false);
    EXPECT_FALSE(app.plan);
    app.plan = PlanMenage{};
    conclure_dialogue_menage(app, false, false, true);  // the close button
    EXPECT_FALSE(app.plan);
    // Neither way of dismissing the dialog starts a cleanup, so no message appears.
    EXPECT_FALSE(app.message);
}

TEST(Application, ConfirmationLanceLeNettoyage) {
    Application app;
    anglais.store(false);
    PlanMenage plan;
    plan.nom = "Rien";
    plan.chemin = "Q:\\tolvex-absent";
    // An action that does nothing, on a path not meant to exist and without a restore point, lets
    // the real thread run without touching the machine.
    plan.action = Aucune{};
    plan.point_restauration = false;
    app.plan = plan;
    // Read before the launch, because the other thread may raise the counter at any moment
    // afterwards.
    const std::uint64_t avant = etat_analyses().analyses_terminees.load();
    conclure_dialogue_menage(app, true, false, false);
    EXPECT_FALSE(app.plan);
    EXPECT_EQ(app.message, "Nettoyage en cours…");
    EXPECT_TRUE(app.message_ok);
    // The run ends on its own thread and counts as finished work.
    for (int i = 0; i < 500 && etat_menage().en_cours.load(); ++i) std::this_thread::sleep_for(10ms);
    // The loop above waits at most 500 times 10 ms, about 5 s, so a run that hangs fails here
    // instead of blocking the tests.
    EXPECT_FALSE(etat_menage().en_cours.load());
    // Checked as soon as en_cours falls, so the run must count itself and leave its result before
    // it clears that flag.
    EXPECT_EQ(etat_analyses().analyses_terminees.load(), avant + 1);
    EXPECT_TRUE(prendre_resultat_menage(app));
    // Only the prefix is compared (rfind at position 0), as the rest depends on how the run ended.
    EXPECT_EQ(app.message->rfind("Rien : ", 0), 0u);
    EXPECT_EQ(texte_menage_lance(true, true), "Creating a restore point, then cleaning up…");
}

TEST(Application, OuvrirDansExplorateur) {
    Application app;
    ouvrir_dans_explorateur(app, "C:\\Jeux");
    EXPECT_EQ(app.racine, "C:\\Jeux");
    EXPECT_EQ(app.onglet, onglet_explorer);
}

namespace {

// Makes readings that differ by day: 3 gives 2026-12-03, 3 bytes free and a size of 3000. Days
// below 10 are padded to keep the date format.
Releve releve_date(int jour) {
    Releve r;
    r.date = "2026-12-" + std::string(jour < 10 ? "0" : "") + std::to_string(jour) + "T10:00:00+01:00";
    r.libre = static_cast<std::uint64_t>(jour);
    r.tailles["H:\\"] = 1000u * static_cast<std::uint64_t>(jour);
    return r;
}

// What the worker does when an analysis of lecteur ends; false when the
// append failed (on Windows, a reader holding the file refuses the rename).
bool remettre(const std::string& lecteur, const Releve& r) {
    // The fingerprint is taken before the append: the window may add the reading to its list only
    // if this matches the file state it last loaded.
    ReleveRemis remis{r, empreinte_historique(lecteur), {}};
    const bool ajoute = ajouter_releve(lecteur, r).ok();
    remis.apres = empreinte_historique(lecteur);
    // A file left as it was did not take the reading.
    if (remis.apres != remis.avant && remis.apres.fichier.existe) {
        std::lock_guard verrou(etat_analyses().verrou_remis);
        // One slot per drive: a newer reading replaces one not yet taken. The window must then
        // notice that its own state is older than avant, and read the file.
        etat_analyses().releves_remis.insert_or_assign(lecteur, std::move(remis));
    }
    return ajoute;
}

}  // namespace

TEST(Application, HistoriqueReluSeulementQuandLeFichierChange) {
    Application app;
    app.lecteur = "H:";
    EXPECT_TRUE(ajouter_releve("H:", releve_date(1)));
    EXPECT_TRUE(recharger_historique(app));
    ASSERT_EQ(app.releves, std::vector<Releve>{releve_date(1)});
    const std::uint64_t generation = app.generation;

    // A mark the file does not hold stays while the file is unchanged.
    app.releves[0].duree_s = 99;
    EXPECT_FALSE(recharger_historique(app));
    EXPECT_EQ(app.releves[0].duree_s, 99);
    EXPECT_EQ(app.generation, generation);

    EXPECT_TRUE(ajouter_releve("H:", releve_date(2)));  // written behind the window's back
    EXPECT_TRUE(recharger_historique(app));
    EXPECT_EQ(app.releves, (std::vector<Releve>{releve_date(1), releve_date(2)}));
    EXPECT_NE(app.generation, generation);

    app.lecteur = "I:";
    // Changing drive counts as a change even when the new drive has no history, otherwise the list
    // would still show the readings of H:.
    EXPECT_TRUE(recharger_historique(app));
    EXPECT_TRUE(app.releves.empty());
    EXPECT_FALSE(recharger_historique(app));  // no file: nothing to read again
}

TEST(Application, ReleveRemisAjouteSansRelireLeFichier) {
    Application app;
    app.lecteur = "K:";
    // The remainder keeps days between 1 and 28: j = 40 gives 40 % 28 + 1 = 13. Dates repeat here,
    // which the checks by position allow.
    for (int j = 1; j <= 40; ++j) EXPECT_TRUE(ajouter_releve("K:", releve_date(j % 28 + 1)));
    recharger_historique(app);
    ASSERT_EQ(app.releves.size(), 40u);
    app.releves.back().duree_s = 99;  // would be lost by a read of the file

    EXPECT_TRUE(remettre("K:", releve_date(20)));
    EXPECT_TRUE(recharger_historique(app));
    EXPECT_EQ(app.releves.size(), 40u);  // the oldest dropped, as in the file
    // The marked reading was last, at index 39; dropping the oldest moves it to 38. The mark
    // surviving proves that the list was extended in memory.
    EXPECT_EQ(app.releves[38].duree_s, 99);
    // The mark is cleared because the file never held it, and the next line compares the whole
    // list with the file.
    app.releves[38].duree_s = 0;
    EXPECT_EQ(app.releves, charger_historique("K:"));
    EXPECT_FALSE(recharger_historique(app));

    // The file changed before the reading was added: it is read again.
    app.releves.back().duree_s = 99;
    EXPECT_TRUE(ajouter_releve("K:", releve_date(21)));
    // Here avant already includes the reading of day 21, which the window has not seen; adding
    // only day 22 would lose it.
    EXPECT_TRUE(remettre("K:", releve_date(22)));
    app.releves.back().duree_s = 99;
    EXPECT_TRUE(recharger_historique(app));
    EXPECT_EQ(app.releves, charger_historique("K:"));

    // A reading handed over for another drive is left for it.
    EXPECT_TRUE(remettre("L:", releve_date(3)));
    EXPECT_FALSE(recharger_historique(app));
    // The map is shared with the worker thread, so even a look at it takes the lock.
    std::lock_guard verrou(etat_analyses().verrou_remis);
    EXPECT_EQ(etat_analyses().releves_remis.count("L:"), 1u);
}

TEST(Application, ReleveRemisJamaisAjouteDeuxFois) {
    // The worker appends and hands over while the window reloads: a reading
    // the window has already read from the file must not come in again.
    Application app;
    app.lecteur = "R:";
    std::atomic<bool> fini{false};
    // A plain int is enough: only the worker writes it, and it is read after the join.
    int ajoutes = 0;
    std::thread ouvrier([&] {
        for (int i = 0; i < 3000; ++i) {
            Releve r = releve_date(i % 28 + 1);
            char date[32];
            // Each i gives its own date, which the duplicate count relies on: 725 is day 2, hour
            // 2, minute 5. The highest, 2999, is day 5 at 09:59.
            std::snprintf(date, sizeof date, "2026-11-%02dT%02d:%02d:00+01:00", i / 600 + 1, i / 60 % 10, i % 60);
            r.date = date;
            if (remettre("R:", r)) ++ajoutes;
        }
        fini = true;
    });
    int doubles = 0;
    const auto compter_doubles = [&] {
        std::set<std::string> dates;
        for (const Releve& r : app.releves)
            if (!dates.insert(r.date).second) ++doubles;
    };
    while (!fini.load()) {
        // Another drive and back, as the drive selector does: the file is
        // read again, then the next hand-over is taken.
        app.lecteur = "S:";
        recharger_historique(app);
        app.lecteur = "R:";
        recharger_historique(app);
        recharger_historique(app);
        compter_doubles();
    }
    ouvrier.join();
    // Takes in whatever the worker added after the loop's last pass, so that the final comparison
    // sees the finished file.
    recharger_historique(app);
    compter_doubles();
    EXPECT_EQ(doubles, 0);
    // Some appends may fail, but if all did, the absence of duplicates would prove nothing.
    EXPECT_GT(ajoutes, 0);
    EXPECT_EQ(app.releves, charger_historique("R:"));
}
