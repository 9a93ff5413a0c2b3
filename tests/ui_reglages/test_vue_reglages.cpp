/*
 * Drives the Settings tab's logic without drawing it: a test fills an Application in memory,
 * changes its reglages as a widget would, calls the tab's function, then compares the memory copy,
 * the message and the file read back from disk. The fixture points APPDATA at a temporary folder,
 * so saves land there. Analyses, the language flag, the balloon list and the check counter are
 * process-wide, so tests reset them or measure from a starting value. Saving can start background
 * work, which has to end before the folder goes. Alert tests can pass their own thread launcher to
 * hold, run or refuse the sending.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <system_error>
#include <thread>

#include "aide/analyse_publiee.hpp"
#include "aide/dossier_temp.hpp"
#include "aide/lecteurs.hpp"
#include "aide/ouvertures.hpp"
#include "alertes/serveur_http.hpp"
#include "analyse/analyses.hpp"
#include "commun/utf.hpp"
#include "donnees/reglages.hpp"
#include "donnees/secrets.hpp"
#include "donnees/sonde_secrets.hpp"
#include "systeme_test.hpp"
#include "ui/vue_reglages.hpp"
#include "zone/aide_zone.hpp"

using namespace tolvex;
using test::AnalysePubliee;
using namespace std::chrono_literals;

namespace {

// Sizes are counted in units of 2^30 bytes, so 12 * go + go / 2 below is what the tab shows as
// 12,5 Go.
constexpr std::uint64_t go = std::uint64_t{1} << 30;

// Real settings files in a data folder of the test's own, the two fixture
// drives, French unless a test says otherwise.
class OngletReglages : public ::testing::Test {
protected:
    // Declaration order matters here: appdata reads donnees, and d0 and d1 read fixture, while
    // being initialised. Destruction runs the other way, so the variable object goes before the
    // folder it names.
    test::DossierTemp donnees;
    test::VariableTemp appdata{"APPDATA", donnees.texte()};
    test::LecteursFixture fixture;
    std::string d0 = fixture.lettre(0, "C:"), d1 = fixture.lettre(1, "C:");

    // Both flags are globals that an earlier test may have left changed. The French texts expected
    // below depend on the first.
    void SetUp() override {
        anglais = false;
        enregistrer_releves.store(false);
    }
    void TearDown() override {
        // No analysis may outlive the data folder.
        EXPECT_TRUE(test::attendre([] { return !etat_analyses().en_cours.load(); }));
        // Results live in process-wide state: one left here would make a drive of the next test
        // pass for already analysed, and it would not be queued. Clearing comes after the wait, so
        // that a late result cannot land in the emptied map.
        std::lock_guard v(etat_analyses().verrou_resultats);
        etat_analyses().resultats.clear();
    }

    // Built by hand from the temporary folder rather than asked of the settings code, so the tests
    // also pin down where the file has to be.
    std::string fichier_reglages() const { return (donnees.natif() / "Tolvex" / "reglages.json").string(); }

    // Fills in just what the tab's functions use here. The settings stay in memory: no file exists
    // until a test saves. The alert result is held by shared_ptr because a sending thread may
    // still be using it when the Application is gone.
    Application application(Reglages r) const {
        Application app;
        app.reglages = std::move(r);
        app.lecteur = d1;
        app.fenetres = std::make_shared<FenetresPartagees>();
        app.resultat_test_alertes = std::make_shared<ResultatTestAlertes>();
        return app;
    }

    // A result alone is not enough: the run must also have ended, or TearDown and the next test
    // could meet it still working. The lock is taken afresh at each evaluation, so it is free
    // between two of them.
    static bool attendre_analyse(const std::string& lecteur) {
        return test::attendre([&] {
            std::lock_guard v(etat_analyses().verrou_resultats);
            return etat_analyses().resultats.contains(lecteur) && !etat_analyses().en_cours.load();
        });
    }
};

}  // namespace

TEST_F(OngletReglages, NouveauLecteurDecocheAvecSeuilParDefautSansEnregistrer) {
    Reglages r;
    r.lecteurs = {{"c:", true, 40, "2024-01-01T00:00:00+01:00"}, {"Z:", true, 7, std::nullopt}};
    // A copy, not a reference: lignes_lecteurs appends to r.lecteurs, which may move the elements,
    // and a reference would in any case compare the entry with itself.
    const ReglageLecteur absent = r.lecteurs[1];
    const std::vector<InfoLecteur> lecteurs = {{"C:", "Système", 12 * go + go / 2, 465 * go},
                                               {"D:", "", 12 * go, 931 * go}};
    // entree is the index in r.lecteurs, not in the drive list: D: is the second drive but gets 2,
    // because the unplugged Z: holds index 1. An index stays usable when the vector grows, where a
    // pointer would not.
    std::vector<LigneLecteur> lignes = lignes_lecteurs(r, lecteurs, false);
    ASSERT_EQ(lignes.size(), 2u);
    ASSERT_EQ(r.lecteurs.size(), 3u);
    // c: found ignoring case, left as it was.
    EXPECT_EQ(lignes[0].entree, 0u);
    EXPECT_EQ(r.lecteurs[0], (ReglageLecteur{"c:", true, 40, "2024-01-01T00:00:00+01:00"}));
    EXPECT_EQ(lignes[0].libelle, "C: (Système)");
    EXPECT_EQ(lignes[0].espace, "12,5\u00a0Go libres sur 465\u00a0Go");
    // D: appended unticked with 10 % of 931 GB, the unplugged Z: untouched.
    EXPECT_EQ(lignes[1].entree, 2u);
    EXPECT_EQ(lignes[1].libelle, "D:");
    // Thresholds are whole numbers: a tenth of 931 is 93.1, kept as 93.
    EXPECT_EQ(r.lecteurs[2], (ReglageLecteur{"D:", false, 93, std::nullopt}));
    EXPECT_EQ(r.lecteurs[1], absent);

    // Drawn again: no second entry.
    lignes = lignes_lecteurs(r, lecteurs, true);
    EXPECT_EQ(r.lecteurs.size(), 3u);
    EXPECT_EQ(lignes[1].entree, 2u);
    EXPECT_EQ(lignes[1].espace, "12.0\u00a0GB free of 931\u00a0GB");

    // The system's own drives, as the tab reads them at every frame.
    Reglages systeme;
    // Only d0 is known to the settings, so d1 has to be appended by the call. Its expected
    // threshold is computed from the size just read, since a real drive's size is not fixed.
    systeme.lecteurs = {{d0, true, 10, std::nullopt}};
    const std::vector<InfoLecteur> liste = lister_lecteurs(masque_lecteurs());
    const auto info = std::find_if(liste.begin(), liste.end(), [&](const InfoLecteur& l) { return l.lettre == d1; });
    ASSERT_NE(info, liste.end()) << d1 << " not among " << liste.size() << " drives, mask " << masque_lecteurs();
    lignes_lecteurs(systeme, liste, false);
    const auto entree = std::find_if(systeme.lecteurs.begin(), systeme.lecteurs.end(),
                                     [&](const ReglageLecteur& e) { return e.lettre == d1; });
    ASSERT_NE(entree, systeme.lecteurs.end());
    EXPECT_FALSE(entree->actif);
    EXPECT_EQ(entree->seuil_go, seuil_par_defaut(info->total));
    // Listing drives changes the memory copy alone. It runs at each frame, so a write here would
    // be repeated for as long as the tab is shown.
    EXPECT_FALSE(std::filesystem::exists(fichier_reglages()));
}

TEST_F(OngletReglages, CocherEnregistreAnalyseEtPrevientLaZone) {
    // The notification-area thread, whose checks tell that WM_APP + 1 arrived.
    const auto fenetres = test::fenetres_du_test();
    // Cleared first, so that the wait below for a non-null handle proves that this thread's window
    // came up, not that an older handle was left behind.
    fenetres->zone.store(nullptr);
    const auto journal = std::make_shared<test::Journal>();
    // The counter runs for the whole process, so the test compares with its value at this point
    // rather than with zero.
    const std::uint64_t debut = etat_icone_zone().verifications;
    struct Fil {
        std::thread t;
        std::shared_ptr<FenetresPartagees> f;
        // An ASSERT that fails returns from the test at once, and destroying a joinable
        // std::thread ends the process; this destructor closes the zone on such paths too. The
        // handle is needed to post the message, so it is cleared only after the join.
        ~Fil() {
            if (!t.joinable()) return;
            poster_message_zone(f->zone.load(), message_fermer_zone);
            t.join();
            f->zone.store(nullptr);
        }
    } fil{std::thread(executer_zone, fenetres, test::services_enregistres(journal)), fenetres};
    ASSERT_TRUE(test::attendre([&] { return fenetres->zone.load() != nullptr; }));
    // The first check has to be counted before anything is saved. Reaching debut + 2 later then
    // means that a further check took place.
    ASSERT_TRUE(test::attendre([&] { return etat_icone_zone().verifications >= debut + 1; }));

    Reglages r;
    r.lecteurs = {{d0, true, 10, std::nullopt}};
    Application app = application(r);
    app.fenetres = fenetres;
    // Publishes a result for d0 for the length of the test, which leaves d1 as the one ticked
    // drive still to be analysed.
    AnalysePubliee deja(d0);
    lignes_lecteurs(app.reglages, lister_lecteurs(masque_lecteurs()), false);
    const auto d = std::find_if(app.reglages.lecteurs.begin(), app.reglages.lecteurs.end(),
                                [&](const ReglageLecteur& e) { return e.lettre == d1; });
    ASSERT_NE(d, app.reglages.lecteurs.end());
    d->actif = true;  // the checkbox
    // One call does three things, checked in turn below: it writes the file, queues the ticked
    // drives that have no analysis, and wakes the notification area. Success leaves app.message
    // empty.
    enregistrer_reglages_onglet(app);

    EXPECT_FALSE(app.message);
    const Reglages relu = charger_reglages();
    EXPECT_EQ(relu.lecteurs, app.reglages.lecteurs);
    // D: had no analysis: queued and done. C: had one: not queued again.
    EXPECT_TRUE(attendre_analyse(d1));
    {
        std::lock_guard v(etat_analyses().verrou_resultats);
        EXPECT_EQ(etat_analyses().resultats.at(d0).arbre.fichiers, 0u);  // still the stand-in analysis
        EXPECT_EQ(etat_analyses().resultats.at(d1).arbre.fichiers, 1u);
    }
    // The zone checked again, with the new settings: D: is now monitored.
    EXPECT_TRUE(test::attendre([&] { return etat_icone_zone().verifications >= debut + 2; }));
    // Only the latest entry is looked at, since earlier checks read the settings before d1 was
    // ticked. The emptiness test must come first, as back() on an empty vector is undefined.
    EXPECT_TRUE(test::attendre([&] {
        return journal->lire([&](test::Journal& j) {
            return !j.analyses.empty() &&
                   std::find(j.analyses.back().begin(), j.analyses.back().end(), d1) != j.analyses.back().end();
        });
    }));

}

TEST_F(OngletReglages, LecteursAAnalyserTriesEtSansAnalyse) {
    // With Q: published, both spellings q: and Q: drop out, and S: drops out because it is
    // unticked. R:, P:, R: remain and come back sorted as P:, R:, R:, so duplicates are kept.
    AnalysePubliee q("Q:");
    Reglages r;
    r.lecteurs = {{"R:", true, 10, {}}, {"q:", true, 10, {}}, {"Q:", true, 10, {}},
                  {"S:", false, 10, {}}, {"P:", true, 10, {}}, {"R:", true, 10, {}}};
    // A letter written in lower case in the file still finds its drive's
    // result: q: is Q:, analysed already.
    EXPECT_EQ(lecteurs_sans_analyse(r), (std::vector<std::string>{"P:", "R:", "R:"}));
}

TEST_F(OngletReglages, GlissementsBornes) {
    struct Cas {
        std::uint64_t avant, demande, apres;
        bool change;
    };
    // The result tells whether the stored value changed, not whether the request was clamped. From
    // 10, asking for 25000 stores 20000 and returns true; from 1, asking for 0 is clamped back to
    // 1 and returns false, so a drag held against a bound reports no change.
    const Cas seuils[] = {{10, 11, 11, true}, {10, 0, 1, true},        {1, 0, 1, false},
                          {10, 25000, 20000, true}, {20000, 20001, 20000, false}, {93, 93, 93, false}};
    for (const Cas& c : seuils) {
        std::uint64_t v = c.avant;
        EXPECT_EQ(appliquer_glissement(v, c.demande, seuil_min_go, seuil_max_go), c.change) << c.demande;
        EXPECT_EQ(v, c.apres) << c.demande;
    }
    // The same function on a 32-bit value, with bounds 1 and 60: 61 is brought down to 60, then 0
    // up to 1.
    std::uint32_t jours = 7;
    EXPECT_TRUE(appliquer_glissement(jours, 61, intervalle_min_jours, intervalle_max_jours));
    EXPECT_EQ(jours, 60u);
    EXPECT_TRUE(appliquer_glissement(jours, 0, intervalle_min_jours, intervalle_max_jours));
    EXPECT_EQ(jours, 1u);
}

TEST_F(OngletReglages, ChoixDeLaLangue) {
    EXPECT_EQ(libelle_langue("auto", false), "Celle de Windows");
    EXPECT_EQ(libelle_langue("auto", true), "Same as Windows");
    EXPECT_EQ(libelle_langue("en", false), "English");
    EXPECT_EQ(libelle_langue("fr", true), "Français");
    EXPECT_EQ(libelle_langue("FR", false), "Celle de Windows");  // no option has that value
    const auto options = options_langue(true);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].valeur, "auto");
    EXPECT_EQ(options[1].valeur, "fr");
    EXPECT_EQ(options[2].valeur, "en");

    Application app = application(Reglages{});
    // d0 is ticked and has no analysis, so the save below queues one, which TearDown waits for.
    app.reglages.lecteurs = {{d0, true, 10, std::nullopt}};
    // Choosing an option updates both the stored value and the global flag, and returns whether
    // the value changed. It does not write the file; that takes the separate save below.
    EXPECT_TRUE(choisir_option_langue(app.reglages, "en"));
    EXPECT_TRUE(anglais.load());
    enregistrer_reglages_onglet(app);
    EXPECT_EQ(charger_reglages().langue, "en");

    // The option already selected changes nothing, not even the flag.
    anglais = false;
    // The flag was put out of step with the stored "en" on purpose: a call that rewrote it without
    // need would turn it back to true and be noticed.
    EXPECT_FALSE(choisir_option_langue(app.reglages, "en"));
    EXPECT_FALSE(anglais.load());
    EXPECT_EQ(app.reglages.langue, "en");

    EXPECT_TRUE(choisir_option_langue(app.reglages, "fr"));
    EXPECT_FALSE(anglais.load());
    // "auto" follows the user-interface language.
    anglais = true;
    {
        // The flag starts as English, so a French outcome can only come from the call. The
        // variable has to be set before it, because the language is read while "auto" is being
        // chosen.
        test::VariableTemp lc_all("LC_ALL", "fr_FR.UTF-8");
        EXPECT_TRUE(choisir_option_langue(app.reglages, "auto"));
        // Where LC_ALL has no say the answer depends on the machine, so the expectation is worked
        // out from the same system language. The fixed value further down is checked only where
        // the locale decides.
        EXPECT_EQ(anglais.load(), !langue_est_francaise(langue_interface()));
    }
    EXPECT_EQ(app.reglages.langue, "auto");
    if (test::locale_decide_de_la_langue()) {
        EXPECT_FALSE(anglais.load());
    }
}

TEST_F(OngletReglages, TextesDansLesDeuxLangues) {
    // The first argument selects English, the second tells whether the program runs as
    // administrator. These two calls cover two of the four combinations; the rights text is
    // checked for the other two below.
    const TextesReglages fr = textes_reglages(false, false), en = textes_reglages(true, true);
    EXPECT_EQ(fr.explication_tache,
              "Tâche planifiée « Tolvex » à l'ouverture de session, avec les droits les plus élevés.");
    EXPECT_EQ(en.explication_tache, "Scheduled task \"Tolvex\" at sign-in, with the highest privileges.");
    EXPECT_EQ(fr.droits, "Lancée sans droits administrateur : relancer en acceptant l'invite pour tout lire.");
    EXPECT_EQ(en.droits, "Running as administrator: protected folders are read.");
    EXPECT_EQ(textes_reglages(false, true).droits, "Lancée en administrateur : dossiers protégés lus.");
    EXPECT_EQ(textes_reglages(true, false).droits,
              "Running without administrator rights: restart and accept the prompt to read everything.");
    EXPECT_EQ(fr.canal_commande, "Commande");
    EXPECT_EQ(en.canal_commande, "Command");
    EXPECT_EQ(fr.suffixe_go, " Go");
    EXPECT_EQ(en.suffixe_jours, " days");
    // Only the two ends of the example address are pinned; what stands between them is left free.
    EXPECT_TRUE(fr.exemple_ntfy.starts_with("https://ntfy.sh/"));
    EXPECT_TRUE(fr.exemple_ntfy.ends_with("/mon-sujet"));
}

namespace {

// A key of its own, so that a run on a developer's machine leaves the real
// channel secrets alone.
class Secret : public OngletReglages {
protected:
    void SetUp() override {
        OngletReglages::SetUp();
        // A skip returns from SetUp with cle still empty. GoogleTest then leaves out the test body
        // but still runs TearDown, which takes the empty key to mean that there is nothing to
        // erase.
        if (auto raison = test::raison_sans_coffre()) GTEST_SKIP() << *raison;
        cle = "essai-reglages-" + std::to_string(std::random_device{}());
    }
    void TearDown() override {
        // Runs even when an ASSERT stopped the test halfway, so no entry stays in the real vault.
        // The result is ignored because the test may have erased the entry already.
        if (!cle.empty()) (void)ecrire_secret(cle, "");
        OngletReglages::TearDown();
    }
    std::string cle;
};

}  // namespace

TEST_F(Secret, EnregistrerPuisEffacerAvecDesBlancs) {
    Application app = application(Reglages{});
    EXPECT_EQ(indice_secret(cle, false), "à renseigner");
    EXPECT_EQ(indice_secret(cle, true), "not set");
    // saisie_secrete returns a reference into the map and creates the entry if needed, which is
    // why it can be assigned to below.
    EXPECT_TRUE(saisie_secrete(app.saisies_secretes, cle).empty());
    ASSERT_EQ(app.saisies_secretes.count(cle), 1u);  // added empty on first use

    // The blanks at both ends go, here two spaces and a tab, while the inner spaces and the
    // accented letter have to survive the trip through the vault.
    saisie_secrete(app.saisies_secretes, cle) = "  tk_Jeton é 42\t";
    enregistrer_secret_saisi(app.saisies_secretes, "Jeton d'application", cle, app.message, app.message_ok, false);
    // The entry stays in the map but is emptied, so the typed text does not linger in the input
    // field after a save.
    EXPECT_TRUE(app.saisies_secretes.at(cle).empty());
    EXPECT_EQ(lire_secret(cle), "tk_Jeton é 42");
    EXPECT_EQ(app.message, "Jeton d'application enregistré dans le Gestionnaire d'identifiants.");
    EXPECT_TRUE(app.message_ok);
    EXPECT_EQ(indice_secret(cle, false), "renseigné");
    EXPECT_EQ(indice_secret(cle, true), "set");
    // The secret shows nowhere: not in the message, not in the settings file.
    EXPECT_EQ(app.message->find("tk_"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(fichier_reglages()));

    // Blanks alone are trimmed down to nothing, and an empty input erases the stored secret. The
    // message is the same as for a save.
    saisie_secrete(app.saisies_secretes, cle) = " \t ";
    // Put back to false so that the true expected below comes from this call, not from the
    // previous one.
    app.message_ok = false;
    enregistrer_secret_saisi(app.saisies_secretes, "User key", cle, app.message, app.message_ok, true);
    EXPECT_FALSE(lire_secret(cle));
    EXPECT_EQ(app.message, "User key saved in the Credential Manager.");
    EXPECT_TRUE(app.message_ok);
    EXPECT_EQ(indice_secret(cle, false), "à renseigner");
    EXPECT_TRUE(app.saisies_secretes.at(cle).empty());
}

TEST_F(OngletReglages, TacheDeDemarrageQuiEchoue) {
    if (test::tache_de_la_machine_en_jeu()) GTEST_SKIP() << "the logon task of this machine would be deleted";
    test::DossierTemp config;
    // Where the task is an autostart entry, the empty folder guarantees that none exists, whatever
    // the user has set up.
    test::VariableTemp xdg("XDG_CONFIG_HOME", config.texte());
    Application app = application(Reglages{});
    app.admin = true;
    // Ticked while no task exists: unticking cannot delete it.
    app.tache = true;
    // The box follows the system, not the click: since the removal fails, app.tache stays true and
    // the failure is reported.
    changer_tache_demarrage(app, false);
    EXPECT_TRUE(app.tache);
    EXPECT_FALSE(app.message_ok);
    ASSERT_TRUE(app.message);
    EXPECT_TRUE(app.message->starts_with("Démarrage automatique non modifié : ")) << *app.message;

    anglais = true;
    // Cleared so that the next check reads a new message instead of the French one left by the
    // first call.
    app.message.reset();
    changer_tache_demarrage(app, false);
    ASSERT_TRUE(app.message);
    EXPECT_TRUE(app.message->starts_with("Startup setting not changed: ")) << *app.message;
    EXPECT_TRUE(app.tache);
}

TEST_F(OngletReglages, DerniereAlerteReprisDuFichier) {
    Reglages fichier;
    fichier.lecteurs = {{"n:", true, 20, "2025-05-01T10:00:00+02:00"}, {"M:", true, 10, std::nullopt}};
    ASSERT_TRUE(enregistrer_reglages(fichier));

    Reglages r;
    // Letters of no drive here, so that nothing is analysed.
    r.lecteurs = {{"M:", true, 10, "2025-01-01T00:00:00+01:00"},
                  {"N:", true, 30, "2025-04-01T00:00:00+02:00"},
                  {"O:", false, 10, "2025-02-01T00:00:00+01:00"}};
    Application app = application(r);
    // The file decides the last alert's date, the window decides the rest. N: takes the May date
    // from the entry written n:, M: loses its date because the file has none, and O:, unknown to
    // the file, loses its own too. Otherwise a window open for long would bring back outdated
    // dates.
    enregistrer_reglages_onglet(app);
    EXPECT_EQ(app.reglages.lecteurs[0].derniere_alerte, std::nullopt);
    EXPECT_EQ(app.reglages.lecteurs[1].derniere_alerte, "2025-05-01T10:00:00+02:00");
    EXPECT_EQ(app.reglages.lecteurs[1].seuil_go, 30u);  // the window's edit stays
    EXPECT_EQ(app.reglages.lecteurs[2].derniere_alerte, std::nullopt);
    EXPECT_EQ(charger_reglages().lecteurs, app.reglages.lecteurs);
}

TEST_F(OngletReglages, EnregistrementQuiEchoue) {
    // The data folder lies under a file: nothing can be written there.
    const auto bloc = donnees.natif() / "bloc";
    // The temporary stream is closed at the end of this statement, so the file exists before a
    // path beneath it is used.
    std::ofstream(bloc) << "x";
    // Overrides the fixture's APPDATA until the end of this test; a folder cannot be created under
    // a regular file.
    test::VariableTemp sous_un_fichier("APPDATA", (donnees.natif() / "bloc" / "sous").string());
    Reglages r;
    r.lecteurs = {{"Q:", false, 55, std::nullopt}};
    Application app = application(r);
    // Starts from an old message marked as a success, so the test fails if the save leaves either
    // of them as it was.
    app.message = "avant";
    app.message_ok = true;
    enregistrer_reglages_onglet(app);
    EXPECT_FALSE(app.message_ok);
    ASSERT_TRUE(app.message);
    EXPECT_TRUE(app.message->starts_with("Réglages non enregistrés : ")) << *app.message;
    // Longer than the prefix alone, so a reason follows it. Its wording comes from the system and
    // is not compared.
    EXPECT_GT(app.message->size(), std::string("Réglages non enregistrés : ").size());
    EXPECT_EQ(app.reglages.lecteurs[0].seuil_go, 55u);  // the edited values stay
}

TEST_F(OngletReglages, AlerteDeTestBallonInformatifTronque) {
    Reglages r;
    r.lecteurs = {{d1, true, 93, std::nullopt}};
    r.notif_windows = true;
    Application app = application(r);
    // A made-up handle: being non-null is what lets the balloon through, as the last part of this
    // test shows by setting it to null.
    app.fenetres->zone.store(reinterpret_cast<PoigneeFenetre>(0x5a0));
    std::vector<std::function<void()>> corps;
    // Keeps the thread's body instead of running it. Nothing goes out on the channels, and the
    // size of corps counts the launches asked for.
    const LanceurFil retenir = [&](std::function<void()> c) { corps.push_back(std::move(c)); };

    const std::size_t avant = etat_icone_zone().ballons.size();
    // Used only in the failure text. The pattern below accepts any whole number, since the disk
    // may change between the two readings.
    const std::uint64_t libre = espace_disque(d1).first / go;
    envoyer_alerte_test(app.fenetres.get(), d1, app.reglages, app.resultat_test_alertes, retenir);
    EtatIconeZone e = etat_icone_zone();
    ASSERT_EQ(e.ballons.size(), avant + 1);
    EXPECT_TRUE(e.ballons.back().information);
    EXPECT_EQ(utf16_vers_utf8(e.ballons.back().titre), "Test de Tolvex");
    // The free space may move by a GB between the two readings.
    const std::string message = utf16_vers_utf8(e.ballons.back().message);
    EXPECT_TRUE(std::regex_match(message, std::regex("Il ne reste que [0-9]+ Go libres sur " + d1 +
                                                     " \\(seuil : 93 Go\\)\\. Ouvrez Tolvex, onglet Bilan, pour "
                                                     "voir ce qui peut être nettoyé\\.")))
        << message << " " << libre;
    EXPECT_EQ(corps.size(), 1u);

    // A long drive text: cut to the fields, 63 and 255 UTF-16 units.
    anglais = true;
    // 300 characters are more than the whole message field holds, so the cut falls inside the
    // drive's name. No such drive exists, and its free space is given as 0 GB.
    const std::string long_lecteur(300, 'x');
    envoyer_alerte_test(app.fenetres.get(), long_lecteur, app.reglages, app.resultat_test_alertes, retenir);
    e = etat_icone_zone();
    ASSERT_EQ(e.ballons.size(), avant + 2);
    EXPECT_EQ(utf16_vers_utf8(e.ballons.back().titre), "Tolvex test");
    EXPECT_EQ(e.ballons.back().message.size(), 255u);
    EXPECT_TRUE(utf16_vers_utf8(e.ballons.back().message).starts_with("Only 0 GB left on xxx"));
    EXPECT_EQ(titre_alerte_test(false), "Test de Tolvex");

    // No balloon without the notification-area window.
    app.fenetres->zone.store(nullptr);
    // Without a window the balloon is left out, but the body for the other channels is still
    // launched: three calls, three bodies.
    envoyer_alerte_test(app.fenetres.get(), d1, app.reglages, app.resultat_test_alertes, retenir);
    EXPECT_EQ(etat_icone_zone().ballons.size(), avant + 2);
    EXPECT_EQ(corps.size(), 3u);
}

TEST_F(OngletReglages, AlerteDeTestSansNotificationPuisEchecDUnCanal) {
    Reglages r;
    r.lecteurs = {{d1, true, 93, std::nullopt}};
    r.notif_windows = false;
    r.ntfy = true;
    r.ntfy_url = "serveur/sujet";
    Application app = application(r);
    // The handle is set although no balloon is wanted, so its absence below is due to
    // notif_windows alone.
    app.fenetres->zone.store(reinterpret_cast<PoigneeFenetre>(0x5a0));
    // No line is shown until a first test has been sent.
    EXPECT_FALSE(ligne_test_alertes(*app.resultat_test_alertes, false));

    std::vector<std::function<void()>> corps;
    const std::size_t ballons = etat_icone_zone().ballons.size();
    envoyer_alerte_test(app.fenetres.get(), d1, app.reglages, app.resultat_test_alertes,
                        [&](std::function<void()> c) { corps.push_back(std::move(c)); });
    EXPECT_EQ(etat_icone_zone().ballons.size(), ballons);
    ASSERT_EQ(corps.size(), 1u);
    // Shown at once, before the channels answer.
    EXPECT_EQ(ligne_test_alertes(*app.resultat_test_alertes, false),
              (LigneTestAlertes{"envoyée sur les canaux activés", theme::vert}));
    EXPECT_EQ(ligne_test_alertes(*app.resultat_test_alertes, true),
              (LigneTestAlertes{"sent on the enabled channels", theme::vert}));

    // The thread works on its copy: a later edit of the window does not reach it.
    app.reglages.ntfy = false;
    // Runs the kept body on a thread of its own and joins it at once, so the result is settled
    // before it is read. Had the body read the window's settings, ntfy would be off by now and no
    // failure would appear.
    std::thread(corps[0]).join();
    EXPECT_EQ(ligne_test_alertes(*app.resultat_test_alertes, false),
              (LigneTestAlertes{"échec : ntfy : adresse ntfy invalide (https://serveur/sujet)", theme::danger}));
    // It survives until the next test.
    EXPECT_EQ(ligne_test_alertes(*app.resultat_test_alertes, true)->texte,
              "failed: ntfy : adresse ntfy invalide (https://serveur/sujet)");
}

TEST_F(OngletReglages, AlerteDeTestSurUnVraiFilEtUnServeurQuiRefuse) {
    // The server answers 500, so the address is valid and the request arrives, but the channel
    // still has to report a failure.
    test::ServeurHttp serveur(500);
    ASSERT_TRUE(serveur.pret());
    Reglages r;
    r.lecteurs = {{d1, true, 93, std::nullopt}};
    r.notif_windows = false;
    r.ntfy = true;
    r.ntfy_url = serveur.adresse() + "/mon-sujet";
    Application app = application(r);
    // No launcher is given, so the default one starts a real thread. The test must therefore wait,
    // and read the state under its lock.
    envoyer_alerte_test(app.fenetres.get(), d1, app.reglages, app.resultat_test_alertes);
    ASSERT_TRUE(test::attendre([&] {
        std::lock_guard v(app.resultat_test_alertes->verrou);
        return app.resultat_test_alertes->etat == ResultatTestAlertes::Etat::echec;
    }));
    const auto ligne = ligne_test_alertes(*app.resultat_test_alertes, false);
    ASSERT_TRUE(ligne);
    EXPECT_TRUE(ligne->texte.starts_with("échec : ntfy : ")) << ligne->texte;
    EXPECT_EQ(ligne->couleur, theme::danger);
    const auto requetes = serveur.requetes();
    // A refused message is not sent again by the time the failure is shown.
    ASSERT_EQ(requetes.size(), 1u);
    EXPECT_EQ(requetes[0].ligne, "POST /mon-sujet HTTP/1.1");
    EXPECT_NE(requetes[0].corps.find("sur " + d1 + " (seuil : 93 Go)"), std::string::npos) << requetes[0].corps;
    EXPECT_EQ(requetes[0].entete("Title"), "Disque " + d1 + " presque plein");
}

TEST_F(OngletReglages, FilDAlerteQuiNePeutDemarrer) {
    Reglages r;
    r.ntfy = true;
    Application app = application(r);
    // Fails the way std::thread does when the system cannot give a thread. The exception must not
    // reach the window, and the line must turn to a failure instead of staying on "envoyée".
    envoyer_alerte_test(app.fenetres.get(), d1, app.reglages, app.resultat_test_alertes, [](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    const auto ligne = ligne_test_alertes(*app.resultat_test_alertes, false);
    ASSERT_TRUE(ligne);
    EXPECT_TRUE(ligne->texte.starts_with("échec : l'envoi n'a pas pu démarrer (")) << ligne->texte;
    EXPECT_EQ(ligne->couleur, theme::danger);
}

TEST_F(OngletReglages, FilDAlerteEtFenetreEnregistrentEnsembleSansRienPerdre) {
    (void)prendre_avis();
    // Every channel gets through at once: the alert thread records the date.
    ServicesAlertes passe;
    // Stands in for running the command: no process is started and a default result counts as
    // success, so the alert goes straight on to recording its date.
    passe.lancer = [](std::string_view, const std::vector<std::string>&) {
        return Resultat<ExecutionBrute>(ExecutionBrute{});
    };
    Reglages fichier;
    // A letter of no drive, so that nothing is analysed.
    fichier.lecteurs = {{"M:", true, 10, std::nullopt}};
    fichier.commande_active = true;
    fichier.commande = "echo {lecteur}";
    int perdues = 0, changements_perdus = 0;
    // A race shows only now and then, hence the many rounds. Each one first rewrites the file with
    // threshold 10 and no date, so nothing carries over from the round before.
    for (int tour = 0; tour < 1000; ++tour) {
        ASSERT_TRUE(enregistrer_reglages(fichier));
        Application app = application(fichier);
        // The window's change: a threshold dragged.
        app.reglages.lecteurs[0].seuil_go = 100 + static_cast<std::uint64_t>(tour);
        // Both sides read the file, change their own part and write it back: the alert its date,
        // the window its threshold. Unless each takes its turn for the whole sequence, the later
        // write wipes out the other's change.
        std::thread alerte([&] { traiter_alertes(fichier, {Alerte{"M:", 3, 10}}, passe); });
        enregistrer_reglages_onglet(app);
        // Joined before any ASSERT, since returning with a joinable thread would end the process.
        alerte.join();
        ASSERT_FALSE(app.message) << *app.message;

        const ChargementReglages lu = charger_reglages_detaille();
        ASSERT_FALSE(lu.illisible);
        ASSERT_EQ(lu.reglages.lecteurs.size(), 1u);
        // Counted rather than asserted, so that a failure tells how often a change was lost over
        // all the rounds.
        if (!lu.reglages.lecteurs[0].derniere_alerte) ++perdues;
        if (lu.reglages.lecteurs[0].seuil_go != 100 + static_cast<std::uint64_t>(tour)) ++changements_perdus;
    }
    EXPECT_EQ(perdues, 0);
    EXPECT_EQ(changements_perdus, 0);
    // No save ever found a damaged file to keep aside.
    EXPECT_TRUE(prendre_avis().empty());
}

TEST_F(OngletReglages, FichierIllisibleAuDemarrageJamaisRemplaceParLesDefauts) {
    // C: of the defaults has an analysis already: nothing is walked.
    AnalysePubliee deja("C:");
    // Held at start (a folder in its place stands in for a file that cannot be read).
    std::filesystem::create_directories(std::filesystem::path(fichier_reglages()) / "dedans");
    Application app = initialiser_application(std::make_shared<FenetresPartagees>(),
                                              OptionsDemarrage{"M:", std::nullopt, std::nullopt, false, 0});
    const Reglages defauts = app.reglages;
    ASSERT_EQ(defauts.langue, "auto");

    // A change while it is still held: not saved, said so with the system's message.
    app.reglages.langue = "en";
    // The window holds mere defaults, because the file could not be read at start. Writing them
    // would replace the user's settings, so the save is refused, while "en" stays in memory for a
    // later one.
    enregistrer_reglages_onglet(app);
    ASSERT_TRUE(app.message);
    EXPECT_TRUE(app.message->starts_with("Réglages non enregistrés : ")) << *app.message;
    EXPECT_GT(app.message->size(), std::string("Réglages non enregistrés : ").size());
    // The inner folder still being there shows that the refused save neither removed nor replaced
    // what it could not read.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(fichier_reglages()) / "dedans"));

    // Let go of, with the user's drives, thresholds and channels; the
    // notification area's check reads it meanwhile.
    std::filesystem::remove_all(fichier_reglages());
    std::ofstream(fichier_reglages(), std::ios::binary) << R"({"lecteurs": [
        {"lettre": "M:", "actif": true, "seuil_go": 77, "derniere_alerte": "2025-05-01T10:00:00+02:00"},
        {"lettre": "N:", "actif": false, "seuil_go": 33}
    ], "intervalle_analyse_jours": 3, "ntfy": true, "ntfy_url": "https://ntfy.example/sujet",
       "commande_active": true, "commande": "echo {lecteur}"})";
    (void)charger_reglages();

    // The next change: the window takes the file, the user's changes on top.
    app.message.reset();
    app.reglages.intervalle_analyse_jours = 9;
    app.reglages.lecteurs.push_back({"N:", true, 33, std::nullopt});  // ticked in the tab
    // What differs from the defaults counts as the user's change and wins: langue "en" from the
    // refused save, interval 9 over the file's 3, N: ticked. The rest comes from the file: M: with
    // 77 and its date, ntfy and the command. The untouched C: of the defaults is not added to the
    // file's drives.
    enregistrer_reglages_onglet(app);
    EXPECT_FALSE(app.message) << *app.message;
    const Reglages relu = charger_reglages();
    EXPECT_EQ(relu.lecteurs, (std::vector<ReglageLecteur>{{"M:", true, 77, "2025-05-01T10:00:00+02:00"},
                                                          {"N:", true, 33, std::nullopt}}));
    EXPECT_EQ(relu.intervalle_analyse_jours, 9u);
    EXPECT_EQ(relu.langue, "en");
    EXPECT_TRUE(relu.ntfy);
    EXPECT_EQ(relu.ntfy_url, "https://ntfy.example/sujet");
    EXPECT_EQ(relu.commande, "echo {lecteur}");
    // The window now holds the merged settings, not just the file. Left with its defaults, it
    // would show other values than those saved.
    EXPECT_EQ(app.reglages, relu);

    // From then on the window's copy is the file's: a change is saved as usual.
    app.reglages.lecteurs[0].seuil_go = 80;
    enregistrer_reglages_onglet(app);
    EXPECT_EQ(charger_reglages().lecteurs[0].seuil_go, 80u);
    EXPECT_EQ(charger_reglages().intervalle_analyse_jours, 9u);
}

TEST_F(OngletReglages, FichierIllisibleAttenduUneFoisParEtat) {
    AnalysePubliee deja("C:");
    const std::filesystem::path fichier = fichier_reglages();
    // Switches the path between a readable file and a folder that cannot be read as one.
    // remove_all copes with either, and is needed first because one cannot be created over the
    // other.
    const auto rendre = [&](bool lisible) {
        std::filesystem::remove_all(fichier);
        if (lisible)
            std::ofstream(fichier, std::ios::binary) << R"({"lecteurs": [{"lettre": "M:", "actif": true, "seuil_go": 77}]})";
        else
            std::filesystem::create_directories(fichier / "dedans");
    };
    rendre(false);
    Application app = initialiser_application(std::make_shared<FenetresPartagees>(),
                                              OptionsDemarrage{"M:", std::nullopt, std::nullopt, false, 0});
    // Watching begins after the start, so the tries made while loading are not counted in the
    // first step.
    auto ouvertures = test::compter_ouvertures(fichier.parent_path(), "reglages.json");
    if (!ouvertures) GTEST_SKIP() << "the system does not tell the opens of a file";

    // A drag: one change a frame. Each step: the file's state, then the
    // tries at reading it that the save took.
    const struct {
        bool lisible;
        int essais;
    } etapes[] = {
        {false, 1}, {false, 1}, {false, 1},  // the start has waited already
        {true, 1},
        {false, 5},  // unreadable again: waited for once more
        {false, 1}, {false, 1},
    };
    bool lisible = false;
    for (std::size_t i = 0; i < std::size(etapes); ++i) {
        SCOPED_TRACE(i);
        // The path is rebuilt only when its state changes, and the assignment inside the argument
        // records the new state. Any opens made by the rebuilding are dropped by the prendre()
        // that follows.
        if (etapes[i].lisible != lisible) rendre(lisible = etapes[i].lisible);
        (void)ouvertures->prendre();
        app.message.reset();
        // A different value at each step, so each save has a real change to write.
        app.reglages.intervalle_analyse_jours = static_cast<std::uint32_t>(10 + i);
        enregistrer_reglages_onglet(app);
        // A file that turns unreadable is tried five times by one save, then once by each save
        // after it. Without that memory a drag, which saves at each frame, would wait every time;
        // reading the file successfully at step 3 is what allows the new wait at step 4.
        EXPECT_EQ(ouvertures->prendre(), etapes[i].essais);
        EXPECT_EQ(app.message.has_value(), !lisible);
    }
    // The readable file was taken: its drive stays in the window's copy.
    EXPECT_EQ(app.reglages.lecteurs.at(0), (ReglageLecteur{"M:", true, 77, std::nullopt}));
}
