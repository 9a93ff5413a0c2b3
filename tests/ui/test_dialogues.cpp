// The dialogs drawn in a real ImGui context without a window: whatever
// they hold they stay inside the window with their whole text and both
// buttons, and once shown they keep their place while they grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "aide/donnees_temp.hpp"
#include "systeme/drapeaux.hpp"
#include "trame_imgui.hpp"
#include "ui/application.hpp"
#include "ui/dialogue_editeur.hpp"
#include "ui/dialogue_place.hpp"
#include "ui/dialogue_retrait.hpp"
#include "ui/mise_en_page.hpp"

using namespace tolvex;

namespace {

// Registered before main runs, so the environment is ready ahead of the first test. GoogleTest
// owns the object and deletes it.
const auto* const donnees = ::testing::AddGlobalTestEnvironment(new test::DonneesTemp);

class Dialogues : public test::TrameImGui {
protected:
    // The language flag is shared by the whole process, so a test that ends in English must not
    // pass it on.
    void TearDown() override {
        anglais.store(false);
        TrameImGui::TearDown();
    }
    // Frames of dessin until the layout has settled, as the window runner draws them.
    static void jusqu_au_repos(const std::function<void()>& dessin) {
        // A dialog may need several frames, as ImGui sizes a window from the content of the frame
        // before. It stops at the first settled frame, and twenty without rest count as a failure,
        // so a layout that swings back and forth cannot hang the test.
        for (int i = 0; i < 20; ++i) {
            trame(dessin);
            if (ui::mise_en_page_reglee(*ImGui::GetCurrentContext())) return;
        }
        ADD_FAILURE() << "the layout never settled";
    }
    // Inside the display with the dialogs' margin, and nothing of its
    // content cut off or scrolled out of sight.
    static void entier_dans_la_fenetre(const ImGuiWindow* w, const std::string& quoi) {
        // A fatal check in a helper leaves only the helper: the calling test goes on with its next
        // case.
        ASSERT_NE(w, nullptr) << quoi;
        const ImVec2 ecran = ImGui::GetIO().DisplaySize;
        EXPECT_GE(w->Pos.x, ui::marge_dialogue - 0.5f) << quoi;
        EXPECT_GE(w->Pos.y, ui::marge_dialogue - 0.5f) << quoi;
        EXPECT_LE(w->Pos.x + w->Size.x, ecran.x - ui::marge_dialogue + 0.5f) << quoi;
        EXPECT_LE(w->Pos.y + w->Size.y, ecran.y - ui::marge_dialogue + 0.5f) << quoi;
        // CursorMaxPos is the furthest point the content reached. Past the work area on the right,
        // or the inner rectangle at the bottom, part of it would be cut off. Half a pixel is
        // allowed for rounding.
        EXPECT_LE(w->DC.CursorMaxPos.x, w->WorkRect.Max.x + 0.5f) << quoi;
        EXPECT_LE(w->DC.CursorMaxPos.y, w->InnerRect.Max.y + 0.5f) << quoi;
        // A scroll range of zero means that the content fits without a scroll bar.
        EXPECT_EQ(w->ScrollMax.y, 0) << quoi;
    }
};

struct Taille {
    float largeur, hauteur;
};
// From a small window, where long content has the least room, to a large one.
const Taille tailles[] = {{860, 560}, {1180, 800}, {1920, 1080}};

// Adds nine bytes at a time until there are at least n, so mots(5000) gives 5004. The spaces leave
// places to wrap, unlike a run of one letter.
std::string mots(std::size_t n) {
    std::string s;
    while (s.size() < n) s += "coupable ";
    return s;
}

}  // namespace

TEST_F(Dialogues, LeRetraitMontreToutePhraseEtSesDeuxBoutonsQuelQueSoitLeNom) {
    // A short name, one with no place to wrap, one with many, and one that ends in a two-byte
    // character, which a cut made by counting bytes could split.
    const std::string noms[] = {"Jeux", std::string(5000, 'x'), mots(5000), std::string(2500, 'e') + "\xC3\xA9"};
    for (const Taille& t : tailles) {
        afficheur(t.largeur, t.hauteur);
        for (bool en : {false, true}) {
            anglais.store(en);
            for (const std::string& nom : noms) {
                Application app;
                Coupable c;
                c.nom = nom;
                // The only custom entry is at index 0, the one that retrait selects for removal.
                app.catalogue.perso = {c};
                app.retrait = 0;
                jusqu_au_repos([&] { afficher_retrait(app); });
                const std::string quoi = std::to_string(nom.size()) + " bytes of name at " +
                                         std::to_string(int(t.largeur)) + "x" + std::to_string(int(t.hauteur)) +
                                         (en ? " in English" : " in French");
                entier_dans_la_fenetre(fenetre("###retrait"), quoi);
            }
        }
    }
}

TEST_F(Dialogues, LEditeurGardeSaPlaceEnGrandissant) {
    struct Cas {
        const char* quoi;
        std::function<void(Application&)> grandir;
    };
    // Each change adds height to an editor that is already open: a line of text, the fields of
    // another action, or both a script and a line.
    const Cas cas[] = {
        {"an error line", [](Application& a) { a.erreur_editeur = "Le nom et le chemin sont obligatoires."; }},
        {"the fields of a deletion", [](Application& a) { a.coupable_edite.action = Supprimer{"*", 0, 0}; }},
        {"a script and an error line",
         [](Application& a) {
             a.coupable_edite.action = Powershell{};
             a.erreur_editeur = "Le nom et le chemin sont obligatoires.";
         }},
    };
    for (const Taille& t : tailles) {
        afficheur(t.largeur, t.hauteur);
        for (const Cas& c : cas) {
            const std::string quoi = std::string(c.quoi) + " at " + std::to_string(int(t.largeur)) + "x" +
                                     std::to_string(int(t.hauteur));
            // Closed since the last case: it opens afresh.
            trame([] {});
            Application app;
            app.editeur.mode = EtatEditeur::Mode::Nouveau;
            app.coupable_edite.nom = "Essai";
            jusqu_au_repos([&] { afficher_editeur(app); });
            const ImGuiWindow* w = fenetre("###editeur");
            ASSERT_NE(w, nullptr) << quoi;
            // A copy, since the window's own position changes as later frames are drawn.
            const ImVec2 avant = w->Pos;
            const float hauteur_avant = w->Size.y;
            // Opened centred.
            EXPECT_NEAR(avant.x + w->Size.x / 2, t.largeur / 2, 1.0f) << quoi;
            // The centre of the dialog must match that of the display within a pixel. This fixes
            // the starting place from which the growth is judged.
            EXPECT_NEAR(avant.y + w->Size.y / 2, t.hauteur / 2, 1.0f) << quoi;

            c.grandir(app);
            // The same application is drawn again with no empty frame between, so the dialog stays
            // open and grows instead of being centred afresh.
            jusqu_au_repos([&] { afficher_editeur(app); });
            w = fenetre("###editeur");
            ASSERT_NE(w, nullptr) << quoi;
            // Without real growth, the position checks that follow would pass and prove nothing.
            EXPECT_GT(w->Size.y, hauteur_avant) << quoi;
            EXPECT_FLOAT_EQ(w->Pos.x, avant.x) << quoi;
            // Downwards, moved up only as far as the bottom margin asks.
            const float bas_max = t.hauteur - ui::marge_dialogue;
            // The top edge stays put while the bottom fits, and otherwise rises by just what is
            // missing. Were the margin 20 in a window 560 high, bas_max would be 540: a dialog at
            // 200 that grows to 300 stays at min(200, 240) = 200, and one that grows to 400 moves
            // to min(200, 140) = 140.
            EXPECT_FLOAT_EQ(w->Pos.y, std::min(avant.y, bas_max - w->Size.y)) << quoi;
            entier_dans_la_fenetre(w, quoi);
        }
    }
}
