/*
 * Tests the check of the drives, the alerts, the automatic analyses and the menu by calling them
 * directly, without the zone's thread. A test writes settings under a temporary APPDATA, fills a
 * table of free space, runs verifier, then compares the returned summary, the icon's state and the
 * journal. Some state outlives a test: SetUp resets the published record and the drives last seen
 * below, while balloons are compared as differences. SurveillanceAnalyses puts back the real
 * drives, clock and analysis queue, and the last tests hold a sending open to see that no second
 * one starts.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

#include "aide/dossier_temp.hpp"
#include "aide/lecteurs.hpp"
#include "aide_zone.hpp"
#include "analyse/analyses.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"

using namespace tolvex;
using tolvex::test::DossierTemp;
using tolvex::test::Journal;
using tolvex::test::VariableTemp;

namespace {

// Free space is in bytes and thresholds are in whole units of this size: a threshold of 40 stands
// for 40 * 2^30 bytes.
constexpr std::uint64_t go = std::uint64_t{1} << 30;
const DateLocale instant = *lire_rfc3339("2024-03-10T12:00:00+01:00");

// A negative argument gives a date after instant, as -3600 does among the cases of the alerts.
DateLocale avant(std::int64_t secondes) { return {instant.secondes - secondes, 0, instant.decalage}; }
std::string texte_avant(std::int64_t secondes) { return ecrire_rfc3339(avant(secondes)); }

ReglageLecteur lecteur(std::string lettre, std::uint64_t seuil, bool actif = true,
                       std::optional<std::string> derniere = std::nullopt) {
    return {std::move(lettre), actif, seuil, std::move(derniere)};
}

// A check on the settings given, the drives' space from a table.
class Surveillance : public ::testing::Test {
protected:
    DossierTemp donnees;
    VariableTemp appdata{"APPDATA", donnees.texte()};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    ServicesZone services = test::services_enregistres(journal);
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> espace;
    std::shared_ptr<FenetresPartagees> fenetres = test::fenetres_du_test();
    // No window exists behind this value; it only makes the record look like that of a running
    // zone.
    PoigneeFenetre zone = reinterpret_cast<PoigneeFenetre>(0x5a0);

    void SetUp() override {
        anglais = false;
        fenetres->zone.store(zone);
        fenetres->fenetre.store(nullptr);
        fenetres->quitter.store(false);
        {
            std::lock_guard v(sous_seuil_precedents().verrou);
            // Without this, a drive left below by an earlier test would count as already reported
            // and its balloon would be missing.
            sous_seuil_precedents().lecteurs.clear();
        }
        services.maintenant = [] { return instant; };
        // The pair is the free space, then the total. A drive missing from the table reads {0, 0},
        // which the check must take as absent and not as full.
        services.espace_disque = [this](std::string_view l) {
            const auto it = espace.find(std::string(l));
            return it == espace.end() ? std::pair<std::uint64_t, std::uint64_t>{0, 0} : it->second;
        };
    }
    // The language is global to the process, so a test that switched to English must not leave it
    // so for the next.
    void TearDown() override { anglais = false; }

    // Starts from default settings each time: a channel turned on by an earlier call is off again
    // unless autre turns it on. autre runs after the drives are set, so it can change them too.
    void regler(std::vector<ReglageLecteur> lecteurs, std::function<void(Reglages&)> autre = {}) {
        Reglages r;
        r.lecteurs = std::move(lecteurs);
        if (autre) autre(r);
        ASSERT_TRUE(enregistrer_reglages(r));
    }

    BilanVerification verifier() {
        // An empty result means that the check did not run. It fails the test here, and the
        // default summary lets the remaining comparisons go on without reading an empty optional.
        auto b = verifier_lecteurs(fenetres.get(), zone, services);
        EXPECT_TRUE(b.has_value());
        return b.value_or(BilanVerification{});
    }

    std::size_t ballons() const { return etat_icone_zone().ballons.size(); }
};

TEST_F(Surveillance, InfobulleEtIconeSelonLeSeuil) {
    struct Cas {
        bool en_anglais;
        std::uint64_t libre_c, seuil_c;
        std::u16string infobulle;
        bool alerte;
    };
    // Sizes are rounded down: 37 * go + 6 * go / 10 is about 37.6 and shows as 37, and 9.9 shows
    // as 9. Rounding to the nearest would show 10 beside a warning for a threshold of 10.
    const Cas cas[] = {
        {false, 37 * go + 6 * go / 10, 40, u"Tolvex : C: 37 Go · D: 120 Go (sous le seuil : C:)", true},
        {true, 37 * go + 6 * go / 10, 40, u"Tolvex : C: 37 Go · D: 120 Go (below threshold: C:)", true},
        // 9.9 GB with a threshold of 10 is below; exactly 10 is not.
        {false, 9 * go + 9 * go / 10, 10, u"Tolvex : C: 9 Go · D: 120 Go (sous le seuil : C:)", true},
        {false, 10 * go, 10, u"Tolvex : C: 10 Go · D: 120 Go", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.libre_c) + (c.en_anglais ? " en" : " fr"));
        regler({lecteur("C:", c.seuil_c), lecteur("D:", 50)});
        espace["C:"] = {c.libre_c, 500 * go};
        espace["D:"] = {120 * go + 5, 500 * go};
        anglais = c.en_anglais;
        verifier();
        const EtatIconeZone e = etat_icone_zone();
        EXPECT_EQ(e.infobulle, c.infobulle);
        EXPECT_EQ(e.alerte, c.alerte);
    }
}

TEST_F(Surveillance, DeuxLecteursSousLeSeuilEtLecteurInactif) {
    // E: is inactive but far below its threshold, and sits between the other two: it must leave no
    // trace in the tooltip, in the list or in the recorded points. The others keep the order of
    // the settings.
    regler({lecteur("C:", 40), lecteur("E:", 500, false), lecteur("D:", 200)});
    espace["C:"] = {30 * go, 500 * go};
    espace["D:"] = {150 * go, 500 * go};
    espace["E:"] = {1 * go, 500 * go};
    const BilanVerification b = verifier();
    EXPECT_EQ(b.infobulle, "Tolvex : C: 30 Go · D: 150 Go (sous le seuil : C:, D:)");
    EXPECT_EQ(b.sous_seuil, (std::vector<std::string>{"C:", "D:"}));
    EXPECT_TRUE(charger_points("E:").empty());
}

TEST_F(Surveillance, LecteursAbsentsOuAucunActif) {
    // Q: has no entry in the space table: a total of 0, like an unplugged disk.
    const std::vector<ReglageLecteur> cas[] = {
        {lecteur("C:", 40, false)},
        {lecteur("Q:", 40)},
        {lecteur("Q:", 40), lecteur("C:", 40, false)},
    };
    espace["C:"] = {1 * go, 500 * go};
    for (const auto& lecteurs : cas) {
        regler(lecteurs);
        const std::size_t avant_ballons = ballons();
        const BilanVerification b = verifier();
        // With no drive to show, the prefix stays alone, its final space included.
        EXPECT_EQ(etat_icone_zone().infobulle, u"Tolvex : ");
        EXPECT_FALSE(etat_icone_zone().alerte);
        EXPECT_TRUE(b.sous_seuil.empty());
        EXPECT_TRUE(b.alertes.empty());
        EXPECT_TRUE(b.analyses.empty());
        EXPECT_EQ(ballons(), avant_ballons);
    }
    // A total of 0 must not be stored as a reading of no free space, and an inactive drive is not
    // recorded even though its space is known.
    EXPECT_TRUE(charger_points("Q:").empty());
    EXPECT_TRUE(charger_points("C:").empty());
    EXPECT_TRUE(journal->lire([](Journal& j) { return j.analyses.empty() && j.alertes.empty(); }));
}

TEST_F(Surveillance, PointDeLespaceLibreALInstantDuControle) {
    regler({lecteur("C:", 10)});
    // Not a multiple of go (it would show as 114), so the point proves that the bytes are kept as
    // they are, without the rounding of the tooltip.
    espace["C:"] = {123456789012, 500 * go};
    verifier();
    const auto points = charger_points("C:");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].second, 123456789012u);
    EXPECT_EQ(lire_rfc3339(points[0].first), instant);
}

TEST_F(Surveillance, BallonAuPassageSousLeSeuil) {
    // The balloon marks the passage below the threshold, not the state. Over the four checks the
    // free space goes 37, 37, 45, 37 against a threshold of 40: the first gives a balloon, the
    // second none, the third forgets the drive, and the fourth gives one again.
    regler({lecteur("C:", 40)});
    espace["C:"] = {37 * go, 500 * go};
    const std::size_t debut = ballons();

    verifier();  // below: balloon
    ASSERT_EQ(ballons(), debut + 1);
    const auto b = etat_icone_zone().ballons.back();
    EXPECT_EQ(b.titre, u"Disque C: presque plein");
    EXPECT_EQ(b.message, utf8_vers_utf16("Il ne reste que 37 Go libres sur C: (seuil : 40 Go). Ouvrez Tolvex, "
                                         "onglet Bilan, pour voir ce qui peut être nettoyé."));
    verifier();  // still below: none
    EXPECT_EQ(ballons(), debut + 1);
    espace["C:"] = {45 * go, 500 * go};
    verifier();  // above
    EXPECT_EQ(ballons(), debut + 1);
    espace["C:"] = {37 * go, 500 * go};
    verifier();  // below again: a new balloon
    EXPECT_EQ(ballons(), debut + 2);
}

TEST_F(Surveillance, BallonSansNotificationOuSansFenetre) {
    espace["C:"] = {5 * go, 500 * go};
    // notif_windows off: no balloon, the other channels still get the alert.
    regler({lecteur("C:", 40)}, [](Reglages& r) {
        r.notif_windows = false;
        r.ntfy = true;
    });
    std::size_t debut = ballons();
    BilanVerification b = verifier();
    EXPECT_EQ(ballons(), debut);
    // An alert holds the drive, its free space in whole units and its threshold. It is due whether
    // or not Windows shows a balloon.
    EXPECT_EQ(b.alertes, (std::vector<Alerte>{{"C:", 5, 40}}));
    EXPECT_TRUE(b.alertes_lancees);

    // No zone handle in the record: no balloon either.
    regler({lecteur("C:", 40)});
    {
        // The check above may have noted C: as below. If that stayed, the missing balloon would
        // say nothing about the missing handle.
        std::lock_guard v(sous_seuil_precedents().verrou);
        sous_seuil_precedents().lecteurs.clear();
    }
    // verifier still passes a zone handle that is not null: it is the handle in the shared record
    // that decides.
    fenetres->zone.store(nullptr);
    debut = ballons();
    verifier();
    EXPECT_EQ(ballons(), debut);
}

TEST_F(Surveillance, EspacementDesAlertes) {
    struct Cas {
        std::optional<std::string> derniere;
        bool due;
    };
    // A week is 604800 seconds, and the alert is due from that second on: 604799 is too early,
    // 604800 is enough. A date in the future gives a negative age and holds the alert back, while
    // a text that is not a date counts as no date at all.
    const Cas cas[] = {
        {std::nullopt, true},
        {texte_avant(3 * 86400), false},
        {texte_avant(604800 + 1), true},
        {texte_avant(604800), true},
        {texte_avant(604799), false},
        {texte_avant(-3600), false},  // in the future
        {"hier", true},
    };
    espace["C:"] = {5 * go, 500 * go};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.derniere.value_or("absent"));
        EXPECT_EQ(alerte_due(c.derniere, instant), c.due);
        // One channel has to be on, otherwise a due alert would be listed in the summary but would
        // never reach the journal.
        regler({lecteur("C:", 40, true, c.derniere)}, [](Reglages& r) { r.pushover = true; });
        // The journal is not emptied between cases, so each one compares with the count before its
        // own check.
        const auto avant_appels = journal->lire([](Journal& j) { return j.alertes.size(); });
        const BilanVerification b = verifier();
        EXPECT_EQ(b.alertes.size(), c.due ? 1u : 0u);
        EXPECT_EQ(journal->lire([](Journal& j) { return j.alertes.size(); }), avant_appels + (c.due ? 1 : 0));
    }
}

TEST_F(Surveillance, FilDesAlertesAvecLesReglagesEtLesAlertesDansLOrdre) {
    espace["C:"] = {5 * go, 500 * go};
    espace["D:"] = {2 * go, 500 * go};
    espace["E:"] = {1 * go, 500 * go};
    // D: comes before C: to show that the alerts follow the settings and are not sorted. E: is
    // below too, but its last alert is only 60 seconds old, so it is left out.
    regler({lecteur("D:", 10), lecteur("C:", 40), lecteur("E:", 30, true, texte_avant(60))},
           [](Reglages& r) { r.commande_active = true; r.commande = "echo {lecteur}"; });
    verifier();
    const auto appels = journal->lire([](Journal& j) { return j.alertes; });
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].second, (std::vector<Alerte>{{"D:", 2, 10}, {"C:", 5, 40}}));
    EXPECT_EQ(appels[0].first, charger_reglages());
}

TEST_F(Surveillance, CanauxEteintsAucunFilDAlertes) {
    espace["C:"] = {5 * go, 500 * go};
    regler({lecteur("C:", 40)});  // every channel off by default
    const std::size_t debut = ballons();
    const BilanVerification b = verifier();
    // The alert is listed even though nobody will send it; alertes_lancees is what tells that a
    // sending was started. The balloon does not depend on the channels.
    EXPECT_EQ(b.alertes.size(), 1u);
    EXPECT_FALSE(b.alertes_lancees);
    EXPECT_EQ(ballons(), debut + 1);
    EXPECT_TRUE(journal->lire([](Journal& j) { return j.alertes.empty(); }));
}

TEST_F(Surveillance, AnalysesAutomatiquesParJoursEntiers) {
    struct Cas {
        std::vector<std::string> dates;  // the history, oldest first
        std::uint32_t intervalle;
        bool due;
    };
    // The age is cut to whole days before it is compared: 6 days and 23 hours count as 6, less
    // than 7, and so does 7 days less one second. An interval of 0 makes the drive due at once,
    // and so does a last date that cannot be read.
    const Cas cas[] = {
        {{}, 7, true},
        {{texte_avant(6 * 86400 + 23 * 3600)}, 7, false},
        {{texte_avant(7 * 86400)}, 7, true},
        {{texte_avant(7 * 86400 - 1)}, 7, false},
        {{texte_avant(0)}, 0, true},
        // Only the last reading counts, whatever the dates of the others.
        {{texte_avant(30 * 86400), texte_avant(86400)}, 7, false},
        {{texte_avant(86400), texte_avant(30 * 86400)}, 7, true},
        {{texte_avant(86400), "pas une date"}, 7, true},
    };
    espace["C:"] = {100 * go, 500 * go};
    espace["D:"] = {1 * go, 500 * go};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.dates) + " / " + std::to_string(c.intervalle));
        // Each case gets a folder of its own, so that the readings of one are not in the history
        // of the next. regler comes after it, so that the settings are written to this folder as
        // well.
        DossierTemp dossier;
        VariableTemp a("APPDATA", dossier.texte());
        for (const std::string& d : c.dates) {
            EXPECT_TRUE(ajouter_releve("C:", Releve{.date = d}));
            EXPECT_TRUE(ajouter_releve("D:", Releve{.date = d}));
        }
        // D: is below its threshold, C: is not: the rule is the same for both.
        regler({lecteur("C:", 10), lecteur("D:", 10)}, [&](Reglages& r) { r.intervalle_analyse_jours = c.intervalle; });
        const auto attendu = c.due ? std::vector<std::string>{"C:", "D:"} : std::vector<std::string>{};
        const BilanVerification b = verifier();
        EXPECT_EQ(b.analyses, attendu);
        const auto appels = journal->lire([](Journal& j) { return j.analyses; });
        if (c.due) {
            // Has to stop the test on an empty list, as back() on it would be undefined.
            ASSERT_FALSE(appels.empty());
            EXPECT_EQ(appels.back(), attendu);
        }
        // Emptied so that the next case cannot find this call and take it for its own.
        journal->lire([](Journal& j) { j.analyses.clear(); return 0; });
        if (c.dates.empty()) {
            EXPECT_FALSE(dater_derniere_analyse("C:"));
        } else {
            // For "pas une date" both sides are empty: the last reading exists, but it gives no
            // date, and the older valid one is not used instead.
            EXPECT_EQ(dater_derniere_analyse("C:"), lire_rfc3339(c.dates.back()));
        }
    }
}

TEST_F(Surveillance, RafraichissementAChaqueControleEtRienSansPublication) {
    regler({lecteur("C:", 10)});
    espace["C:"] = {100 * go, 500 * go};
    verifier();
    EXPECT_EQ(journal->lire([](Journal& j) { return j.rafraichissements; }), 1);

    const auto verifications = etat_icone_zone().verifications;
    // A null record stops the check before it has any effect: no summary, no refresh, and the
    // count of checks does not move.
    EXPECT_FALSE(verifier_lecteurs(nullptr, zone, services));
    EXPECT_EQ(journal->lire([](Journal& j) { return j.rafraichissements; }), 1);
    EXPECT_EQ(etat_icone_zone().verifications, verifications);
}

TEST(CopierUtf16, CoupeEnUnitesDeCode) {
    struct Cas {
        std::string texte;
        std::u16string attendu;
    };
    // The field of 128 units keeps 127 and the terminating zero. After 126 letters one unit is
    // left: enough for an accented letter, but only for the first half of a character that takes
    // two.
    const std::string a126(126, 'a');
    const Cas cas[] = {
        {"", u""},
        {"Tolvex", u"Tolvex"},
        {std::string(127, 'x'), std::u16string(127, u'x')},
        {std::string(128, 'x'), std::u16string(127, u'x')},
        {std::string(300, 'x'), std::u16string(127, u'x')},
        // U+1F4BE straddles the limit: only its high surrogate stays.
        {a126 + "\xF0\x9F\x92\xBE", std::u16string(126, u'a') + u'\xD83D'},
        {a126 + "é", std::u16string(126, u'a') + u'é'},
    };
    for (const Cas& c : cas) {
        char16_t champ[128];
        // Filled with a visible character, so that a terminator the function forgot would show up
        // in the comparison.
        std::fill(std::begin(champ), std::end(champ), u'?');
        const std::size_t n = copier_utf16(champ, c.texte);
        EXPECT_EQ(std::u16string(champ), c.attendu);
        EXPECT_EQ(n, c.attendu.size());
        EXPECT_EQ(champ[n], 0);
    }
    // A field of one unit has room for the terminator alone: nothing is copied and the length is
    // 0.
    char16_t un[1] = {u'?'};
    EXPECT_EQ(copier_utf16(un, "abc"), 0u);
    EXPECT_EQ(un[0], 0);
}

TEST_F(Surveillance, InfobulleCoupeeA127Unites) {
    std::vector<ReglageLecteur> l;
    // The 24 drives from C: to Z: give 18 units for the prefix and the first drive, then 12 for
    // each of the 23 others, so 294 in all. The summary keeps the whole text; only the icon's copy
    // is cut.
    for (char c = 'C'; c <= 'Z'; ++c) {
        const std::string lettre = std::string(1, c) + ":";
        l.push_back(lecteur(lettre, 10));
        espace[lettre] = {123 * go, 500 * go};
    }
    regler(l);
    const BilanVerification b = verifier();
    ASSERT_GT(utf8_vers_utf16(b.infobulle).size(), 127u);
    EXPECT_EQ(etat_icone_zone().infobulle, utf8_vers_utf16(b.infobulle).substr(0, 127));
}

TEST_F(Surveillance, MenuTextesSelonLaLangue) {
    anglais = false;
    auto fr = entrees_menu_zone();
    anglais = true;
    auto en = entrees_menu_zone();
    auto resume = [](const std::vector<EntreeMenuZone>& m) {
        std::vector<std::pair<int, std::string>> r;
        for (const auto& e : m) r.emplace_back(e.identifiant, e.texte);
        return r;
    };
    using V = std::vector<std::pair<int, std::string>>;
    // The identifiers are the numbers executer_choix_menu receives. 0 is also what it gets when
    // nothing is chosen, so an entry that does something cannot use it.
    EXPECT_EQ(resume(fr), (V{{1, "Ouvrir Tolvex"}, {2, "Analyser maintenant"}, {0, ""}, {3, "Quitter"}}));
    EXPECT_EQ(resume(en), (V{{1, "Open Tolvex"}, {2, "Analyse now"}, {0, ""}, {3, "Quit"}}));
}

TEST_F(Surveillance, ChoixDuMenu) {
    const auto principale = reinterpret_cast<PoigneeFenetre>(0x7a0);
    fenetres->fenetre.store(principale);
    // The menu sorts the drives it sends to analysis, where a check keeps the order of the
    // settings. The sort goes by character code, so "d:" comes after "E:"; ignoring case would
    // give C:, d:, E:. B: is inactive and left out.
    regler({lecteur("E:", 10), lecteur("C:", 10), lecteur("B:", 10, false), lecteur("d:", 10)});

    executer_choix_menu(2, fenetres.get(), services);  // Analyse now
    journal->lire([&](Journal& j) {
        EXPECT_EQ(j.analyses, (std::vector<std::vector<std::string>>{{"C:", "E:", "d:"}}));
        EXPECT_EQ(j.montrees, std::vector<PoigneeFenetre>{principale});
        EXPECT_EQ(j.rafraichissements, 1);
        return 0;
    });
    executer_choix_menu(1, fenetres.get(), services);  // Open
    executer_choix_menu(0, fenetres.get(), services);  // nothing chosen
    journal->lire([&](Journal& j) {
        // Analysing and opening have each shown the window once. The empty choice shows nothing,
        // yet it still refreshes, hence 3 refreshes after three choices.
        EXPECT_EQ(j.montrees.size(), 2u);
        EXPECT_TRUE(j.fermees.empty());
        EXPECT_EQ(j.rafraichissements, 3);
        return 0;
    });
    EXPECT_FALSE(fenetres->quitter.load());
    // Quitting raises the flag in the shared record and also asks the main window to close.
    executer_choix_menu(3, fenetres.get(), services);  // Quit
    EXPECT_TRUE(fenetres->quitter.load());
    journal->lire([&](Journal& j) {
        EXPECT_EQ(j.fermees, std::vector<PoigneeFenetre>{principale});
        EXPECT_EQ(j.rafraichissements, 4);
        return 0;
    });
}

// Without a native handle (the Linux window), the registered access serves.
TEST_F(Surveillance, AccesALaFenetreSansPoigneeNative) {
    int montree = 0, fermee = 0;
    // SetUp left the main window's handle null, so the default services have to go through this
    // registered access.
    definir_acces_fenetre({[&] { ++montree; }, [&] { ++fermee; }});
    ServicesZone reels;
    // Only these two are replaced: showing and closing keep their default services, which are what
    // is tested here.
    reels.rafraichir = [] {};
    reels.lancer_analyses = [](const std::vector<std::string>&) {};
    ouvrir_fenetre_principale(fenetres.get(), reels);
    executer_choix_menu(3, fenetres.get(), reels);
    // The registered functions hold references to the two local counters, so they must be
    // withdrawn before the test returns.
    definir_acces_fenetre({});
    EXPECT_EQ(montree, 1);
    EXPECT_EQ(fermee, 1);
    EXPECT_TRUE(fenetres->quitter.load());
}

// The real analysis queue: a reading recorded stops the drive being due;
// without readings it is queued at every check.
class SurveillanceAnalyses : public Surveillance {
protected:
    test::LecteursFixture fixture;

    void SetUp() override {
        Surveillance::SetUp();
        // A default ServicesZone carries the real services. They replace the table and the fixed
        // clock that the base SetUp has just put in.
        const ServicesZone reels;
        services.espace_disque = reels.espace_disque;
        services.maintenant = reels.maintenant;
        // Records the request, then passes it on to the real queue. The inner block releases the
        // journal's lock before that call.
        services.lancer_analyses = [j = journal](const std::vector<std::string>& l) {
            {
                std::lock_guard v(j->verrou);
                j->analyses.push_back(l);
            }
            tolvex::lancer_analyses(l);
        };
        ASSERT_TRUE(test::attendre([] { return !etat_analyses().en_cours.load(); }));
    }
    void TearDown() override {
        // An analysis still running would go on using the fixture's drives and the temporary
        // folder while they are being removed, so the queue must be idle first.
        EXPECT_TRUE(test::attendre([] { return !etat_analyses().en_cours.load(); }));
        enregistrer_releves.store(true);
        Surveillance::TearDown();
    }

    void analyser_et_attendre() {
        // Read before the check, because the analysis it starts may end before verifier returns.
        // Waiting for the count to rise as well avoids taking the idle moment before the start for
        // the end.
        const auto avant = etat_analyses().analyses_terminees.load();
        const BilanVerification b = verifier();
        ASSERT_EQ(b.analyses, std::vector<std::string>{fixture.lettre(0, "C:")});
        ASSERT_TRUE(test::attendre([&] {
            return etat_analyses().analyses_terminees.load() > avant && !etat_analyses().en_cours.load();
        }));
    }
};

TEST_F(SurveillanceAnalyses, UnReleveEnregistreArreteLAnalyse) {
    const std::string c = fixture.lettre(0, "C:");
    regler({lecteur(c, 0)});
    enregistrer_releves.store(true);
    analyser_et_attendre();
    EXPECT_EQ(charger_historique(c).size(), 1u);
    // The reading has just been recorded, so its age is 0 days and the drive is no longer due.
    EXPECT_TRUE(verifier().analyses.empty());

    // The tooltip of a real drive.
    const std::regex forme("Tolvex : " + c + " [0-9]+ Go");
    EXPECT_TRUE(std::regex_match(utf16_vers_utf8(etat_icone_zone().infobulle), forme));
}

TEST_F(SurveillanceAnalyses, SansReleveLeLecteurResteDu) {
    const std::string c = fixture.lettre(0, "C:");
    regler({lecteur(c, 0)});
    enregistrer_releves.store(false);
    analyser_et_attendre();
    EXPECT_TRUE(charger_historique(c).empty());
    // The second call is the test itself: it asserts that the same drive is due again, as the
    // first analysis left no date behind.
    analyser_et_attendre();
}

}  // namespace

// A command channel that holds each sending until the test opens the gate.
struct CanalRetenu {
    std::mutex verrou;
    std::condition_variable signal;
    bool ouvert = false;
    int appels = 0;
    std::uint32_t code = 0;

    // The function holds the channel through the shared pointer and not through this, so that a
    // sending that outlives the test still finds it.
    ServicesAlertes services(const std::shared_ptr<CanalRetenu>& moi) const {
        ServicesAlertes s;
        s.lancer = [moi](std::string_view, const std::vector<std::string>&) {
            std::unique_lock v(moi->verrou);
            // Counted before the wait, so that the test can see a sending that is held. The wait
            // releases the lock, which lets compter and ouvrir in meanwhile.
            ++moi->appels;
            moi->signal.wait(v, [&] { return moi->ouvert; });
            ExecutionBrute e;
            e.code = moi->code;
            return Resultat<ExecutionBrute>(std::move(e));
        };
        return s;
    }
    int compter() {
        std::lock_guard v(verrou);
        return appels;
    }
    void ouvrir() {
        {
            std::lock_guard v(verrou);
            // The gate never closes again: a later sending on the same channel passes without
            // waiting.
            ouvert = true;
        }
        signal.notify_all();
    }
};

TEST_F(Surveillance, UnSeulEnvoiEnCoursParLecteur) {
    struct Cas {
        std::string lettre;  // one each: a sending may outlive its case
        std::uint32_t code;  // of the command: 0 gets through
    };
    for (const Cas& c : {Cas{"C:", 0}, Cas{"D:", 1}}) {
        SCOPED_TRACE(c.lettre);
        regler({lecteur(c.lettre, 40)}, [](Reglages& r) {
            r.commande_active = true;
            r.commande = "echo {lecteur}";
        });
        espace[c.lettre] = {5 * go, 500 * go};
        services.maintenant = [] { return maintenant(); };
        const auto canal = std::make_shared<CanalRetenu>();
        canal->code = c.code;
        const ServicesAlertes lent = canal->services(canal);
        // The hold travels with the sending and is released when that ends. The recording service
        // drops it at once, so it could not show a sending under way.
        services.demarrer_alertes = [lent](Reglages r, std::vector<Alerte> a, EnvoiAlertes envoi) {
            demarrer_fil_alertes(std::move(r), std::move(a), std::move(envoi), lent);
        };

        // Ten checks while the first sending is under way: one sending.
        const BilanVerification premier = verifier();
        EXPECT_TRUE(premier.alertes_lancees);
        // Makes sure that the command is really held before the nine other checks run.
        ASSERT_TRUE(test::attendre([&] { return canal->compter() == 1; }));
        for (int i = 1; i < 10; ++i) {
            const BilanVerification b = verifier();
            EXPECT_FALSE(b.alertes_lancees) << i;
            EXPECT_TRUE(b.alertes.empty()) << i;
        }
        canal->ouvrir();
        if (c.code == 0) {
            // Recorded: the interval counts from that date.
            ASSERT_TRUE(test::attendre([] { return charger_reglages().lecteurs[0].derniere_alerte.has_value(); }));
            EXPECT_FALSE(verifier().alertes_lancees);
            EXPECT_EQ(canal->compter(), 1);
        } else {
            // Nothing recorded: once that sending is over, the next check sends again.
            ASSERT_TRUE(test::attendre([&] { return verifier().alertes_lancees; }));
            ASSERT_TRUE(test::attendre([&] { return canal->compter() == 2; }));
            EXPECT_FALSE(charger_reglages().lecteurs[0].derniere_alerte);
        }
    }
}

// A check that read the settings before the sending's record, and reserves
// after that sending is over, must not start a second one.
TEST_F(Surveillance, VerificationCommenceeAvantLEnregistrementNEnvoiePasDeNouveau) {
    regler({lecteur("E:", 40)}, [](Reglages& r) {
        r.commande_active = true;
        r.commande = "echo {lecteur}";
    });
    espace["E:"] = {5 * go, 500 * go};
    services.maintenant = [] { return maintenant(); };
    const auto canal = std::make_shared<CanalRetenu>();
    const ServicesAlertes lent = canal->services(canal);
    // A weak pointer sees the hold disappear without keeping it alive. A shared one would make the
    // second check refuse for the wrong reason, because a sending still seemed to be under way.
    auto tenue = std::make_shared<std::weak_ptr<void>>();
    services.demarrer_alertes = [lent, tenue](Reglages r, std::vector<Alerte> a, EnvoiAlertes envoi) {
        *tenue = envoi;
        demarrer_fil_alertes(std::move(r), std::move(a), std::move(envoi), lent);
    };
    ASSERT_TRUE(verifier().alertes_lancees);
    ASSERT_TRUE(test::attendre([&] { return canal->compter() == 1; }));

    // The second check stops on the drive's space, its settings read.
    std::mutex verrou;
    std::condition_variable signal;
    bool entree = false, relachee = false;
    services.espace_disque = [&](std::string_view) {
        std::unique_lock v(verrou);
        entree = true;
        signal.notify_all();
        signal.wait(v, [&] { return relachee; });
        return std::pair<std::uint64_t, std::uint64_t>{5 * go, 500 * go};
    };
    BilanVerification second;
    std::thread fil([&] { second = verifier_lecteurs(fenetres.get(), zone, services).value_or(BilanVerification{}); });
    {
        std::unique_lock v(verrou);
        // The gate may open only after this point: the second check then has its settings in hand,
        // read while no last alert was recorded.
        signal.wait(v, [&] { return entree; });
    }
    canal->ouvrir();
    // Kept in a variable and asserted after the join. An assertion that returned from here would
    // leave the thread blocked on locals being destroyed, and a joinable std::thread ends the
    // process when destroyed.
    const bool fini = test::attendre([&] {
        // Both conditions matter: the date is on disk, and no hold is left to stop the second
        // check. What it read earlier would still call for an alert, so it has to notice the new
        // date by itself.
        return charger_reglages().lecteurs[0].derniere_alerte.has_value() && tenue->expired();
    });
    {
        std::lock_guard v(verrou);
        relachee = true;
    }
    signal.notify_all();
    fil.join();
    ASSERT_TRUE(fini);
    EXPECT_FALSE(second.alertes_lancees);
    EXPECT_TRUE(second.alertes.empty());
    EXPECT_EQ(canal->compter(), 1);
}
