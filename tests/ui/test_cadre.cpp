// The frame's bars drawn in a real ImGui context without a window: the
// heights they take whatever they hold, the drive selector that never
// covers a tab, and the message strip that keeps its close button.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "analyse/analyses.hpp"
#include "commun/chemin.hpp"
#include "systeme/drapeaux.hpp"
#include "trame_imgui.hpp"
#include "ui/cadre.hpp"

using namespace tolvex;

namespace {

// The history file a tab click reads comes from a folder of its own.
const auto* const donnees = ::testing::AddGlobalTestEnvironment(new test::DonneesTemp);

// The tests write to the process-wide etat_analyses() and to the anglais flag. Both outlive a
// test, so whatever one leaves there would show in the bars of the next.
class Trame : public test::TrameImGui {
protected:
    // Runs after each test, passed or failed. The queue and the results each have their own mutex,
    // and the separate scopes release the first before the second is taken, so the two are not
    // held together here.
    void TearDown() override {
        EtatAnalyses& e = etat_analyses();
        e.en_cours.store(false);
        {
            std::lock_guard verrou(e.verrou_file);
            e.file_attente.clear();
        }
        {
            std::lock_guard verrou(e.verrou_resultats);
            e.resultats.clear();
        }
        anglais.store(false);
        TrameImGui::TearDown();
    }

    // The height that a bar takes in the panel.
    template <class Barre>
    float hauteur(Barre barre, Application& app) {
        // The height is the distance the layout cursor moves down while the bar is drawn. Both
        // positions are read inside the frame, because a cursor position belongs to the window
        // being drawn; h is captured by reference so that it outlives the frame.
        float h = 0;
        trame_panneau([&] {
            const float haut = ImGui::GetCursorScreenPos().y;
            barre(app);
            h = ImGui::GetCursorScreenPos().y - haut;
        });
        return h;
    }
};

// Each name in actifs becomes an enabled drive with a threshold of 10. The selected drive is not
// added to that list, so a case can select "E:" while only "C:" is enabled. Both arguments are
// copies, which lets the strings be moved out.
Application application(std::vector<std::string> actifs, std::string lecteur) {
    Application app;
    app.lecteur = std::move(lecteur);
    for (std::string& l : actifs) app.reglages.lecteurs.push_back(ReglageLecteur{std::move(l), true, 10, {}});
    return app;
}

// Consecutive letters from C: 3 gives C:, D: and E:, and 10 ends at L:. Beyond 24 the names would
// run past Z.
std::vector<std::string> lecteurs(int n) {
    std::vector<std::string> l;
    for (int i = 0; i < n; ++i) l.push_back(std::string(1, static_cast<char>('C' + i)) + ":");
    return l;
}

}  // namespace

TEST_F(Trame, LaBarreDOngletsGardeLaHauteurDesOngletsAvecOuSansSelecteur) {
    struct Cas {
        std::vector<std::string> actifs;
        std::string lecteur;
        const char* quoi;
    };
    // The cases differ in what the right of the bar holds: nothing, a button for each drive, or a
    // drop-down. The third selects a drive that is not among the enabled ones.
    const Cas cas[] = {
        {{"C:"}, "C:", "one drive, no selector"},
        {{"C:", "D:"}, "C:", "two drives"},
        {{"C:"}, "E:", "the selected drive added to the list"},
        {{"C:", "D:", "E:"}, "D:", "three drives"},
        {lecteurs(10), "C:", "ten drives in a drop-down"},
    };
    for (const Cas& c : cas) {
        Application app = application(c.actifs, c.lecteur);
        // The tabs are 38 high and the bar has no inner margin above or below.
        EXPECT_FLOAT_EQ(hauteur(afficher_barre_onglets, app), 38.0f) << c.quoi;
    }
}

// No fixed height is expected here. Each moment is compared with the first one drawn under the
// same rights and language, so the content below the bar must not jump when an analysis starts or
// ends.
TEST_F(Trame, LaBarreHauteGardeSaHauteurQuandUneAnalyseCommenceEtFinit) {
    enum class Moment { AvantLaPremiere, EnCours, EnCoursAvecFile, Finie };
    struct Cas {
        Moment moment;
        const char* quoi;
    };
    const Cas cas[] = {
        {Moment::AvantLaPremiere, "no analysis yet"},
        {Moment::EnCours, "an analysis running"},
        {Moment::EnCoursAvecFile, "an analysis running, two drives waiting"},
        {Moment::Finie, "the analysis done, with unreadable folders"},
    };
    // The narrow window leaves the bar the least room, where a longer status text would be the
    // most likely to add a line.
    afficheur(860, 560);
    for (bool admin : {true, false}) {
        for (bool en : {false, true}) {
            anglais.store(en);
            Application app = application({"C:"}, "C:");
            app.admin = admin;
            {
                // The last moment of the previous round stored a result for "C:". Without this
                // clearing, "no analysis yet" would be drawn with a finished analysis in place.
                std::lock_guard verrou(etat_analyses().verrou_resultats);
                etat_analyses().resultats.clear();
            }
            // Empty again for each pair of rights and language: the height may differ between
            // pairs, but not between the four moments of one pair.
            std::optional<float> premiere;
            for (const Cas& c : cas) {
                EtatAnalyses& e = etat_analyses();
                e.en_cours.store(c.moment == Moment::EnCours || c.moment == Moment::EnCoursAvecFile);
                {
                    std::lock_guard verrou(e.verrou_lecteur);
                    e.lecteur_en_cours = "C:";
                }
                {
                    std::lock_guard verrou(e.verrou_file);
                    // Cleared at every moment, so the two waiting drives of the third case are
                    // gone when the fourth is drawn.
                    e.file_attente.clear();
                    if (c.moment == Moment::EnCoursAvecFile) e.file_attente = {"D:", "E:"};
                }
                // The result is built before the lock is taken and moved in under it. Its 12
                // unreadable folders give the bar something more to report than a plain end.
                if (c.moment == Moment::Finie) {
                    Analyse a;
                    a.illisibles = 12;
                    std::lock_guard verrou(e.verrou_resultats);
                    e.resultats["C:"] = std::move(a);
                }
                const float h = hauteur(afficher_barre_haute, app);
                const std::string quoi = std::string(c.quoi) + (admin ? "" : ", no administrator rights") +
                                         (en ? " in English" : " in French");
                // The first moment sets the reference and is then compared with itself; the other
                // three do the real checking.
                if (!premiere) premiere = h;
                EXPECT_FLOAT_EQ(h, *premiere) << quoi;
            }
        }
    }
}

// Positions come from the row that afficher_barre_onglets returns, where each tab and each part of
// the selector is a pair of left and right edges.
TEST_F(Trame, LeSelecteurDeLecteursNePasseJamaisSurLesOnglets) {
    struct Cas {
        int lecteurs;
        float largeur;
        bool en;
        bool liste;  // the buttons give way to one drop-down
    };
    // Window width, language and number of drives decide the form together: three drives keep
    // their buttons at 1180 in English but fold into a list at 860 in French, where two in English
    // still fit.
    const Cas cas[] = {
        {2, 1180, false, false}, {3, 1180, true, false}, {10, 1180, false, true}, {10, 1180, true, true},
        {3, 860, false, true},   {4, 860, true, true},   {10, 860, false, true},  {2, 860, true, false},
    };
    for (const Cas& c : cas) {
        anglais.store(c.en);
        afficheur(c.largeur, 800);
        Application app = application(lecteurs(c.lecteurs), "C:");
        // Three culprits to clean lengthen the first tab's label.
        app.etats.resize(3);
        for (EtatCoupable& e : app.etats) e.etat = Etat::ANettoyer;
        RangeeOnglets rangee;
        trame_panneau([&] { rangee = afficher_barre_onglets(app); });
        const std::string quoi = std::to_string(c.lecteurs) + " drives at " + std::to_string(int(c.largeur)) +
                                 (c.en ? " in English" : " in French");
        // These two must stop the test: back() below needs at least one tab, and an empty selector
        // would let the loop over its edges pass without checking anything.
        ASSERT_EQ(rangee.onglets.size(), 6u) << quoi;
        ASSERT_FALSE(rangee.selecteur.empty()) << quoi;
        EXPECT_EQ(rangee.liste, c.liste) << quoi;
        // With buttons, the selector holds one entry more than there are drives: two drives give
        // three entries.
        if (!c.liste) {
            EXPECT_EQ(rangee.selecteur.size(), static_cast<std::size_t>(c.lecteurs) + 1) << quoi;
        }
        const float fin_onglets = rangee.onglets.back().second;
        for (const auto& [gauche, droite] : rangee.selecteur) {
            // Every part starts at or after the right edge of the last tab. At a width of 1180 it
            // must also end by 1166, with half a pixel allowed for rounding.
            EXPECT_GE(gauche, fin_onglets) << quoi;
            // The bar's inner margin is 14 on the right.
            EXPECT_LE(droite, c.largeur - 14 + 0.5f) << quoi;
        }
    }
}

TEST_F(Trame, UnLongMessageEstCoupeAvantFermerEtMontreEnEntierAuSurvol) {
    Application app;
    app.message_ok = false;
    // The line break gives the strip two lines, and the run of 400 letters has no space to wrap
    // at, so the second can only be cut.
    app.message = "Projet Rust : échec du nettoyage\npas de Cargo.toml dans C:\\Projets\\" + std::string(400, 'x');
    const auto une_trame = [&] { trame_panneau([&] { afficher_bandeau_message(app); }); };
    une_trame();
    // Nothing runs past the strip's inner margin of 20 on the right.
    const ImGuiWindow* panneau = fenetre("##essai");
    ASSERT_NE(panneau, nullptr);
    EXPECT_LE(panneau->DC.CursorMaxPos.x, 1180 - 20 + 0.5f);
    // Two lines of text between margins of 8.
    EXPECT_LT(panneau->DC.CursorMaxPos.y, 8 + 3 * ImGui::GetTextLineHeight() + 8);

    // The cut second line shows the whole message on hover.
    souris(100, 8 + ImGui::GetTextLineHeight() * 1.5f);
    // Two frames are needed because ImGui keeps a new auto-sized window hidden for a frame while
    // it measures it, and the tooltip is one.
    une_trame();
    une_trame();
    EXPECT_TRUE(bulle_visible());

    // "Fermer" stays at the right end, whole, and closes the strip.
    cliquer(1180 - 20 - 10, 8 + 6, une_trame);
    // The click landed at (1150, 14), ten pixels inside the right margin. An emptied message
    // proves that the button is still there and can be reached.
    EXPECT_FALSE(app.message.has_value());
}

// The counterpart of the long message: text that fits whole needs no tooltip.
TEST_F(Trame, UnMessageCourtNAPasDeBulle) {
    Application app;
    app.message_ok = true;
    app.message = "Jeux : nettoyage fait";
    const auto une_trame = [&] { trame_panneau([&] { afficher_bandeau_message(app); }); };
    souris(40, 14);
    une_trame();
    // The second frame gives a tooltip the time to appear, so that its absence means something.
    une_trame();
    EXPECT_FALSE(bulle_visible());
    // Hovering alone must not close the strip.
    EXPECT_TRUE(app.message.has_value());
}
