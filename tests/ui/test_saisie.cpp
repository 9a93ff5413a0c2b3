// What the user types or pastes into a field reaches the data files as it
// was: frames of the culprit editor in an ImGui context without a window.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "commun/utf.hpp"
#include "donnees/catalogue.hpp"
#include "trame_imgui.hpp"
#include "ui/application.hpp"
#include "ui/dialogue_editeur.hpp"
#include "ui/vue_editeur.hpp"

using namespace tolvex;

namespace {

// Accents, a plane-0 ideograph and a character beyond U+FFFF.
const std::string saisie = "Vidéos 日本 🎬";

constexpr int touche_v = 3;

class Saisie : public test::TrameImGui {
protected:
    void SetUp() override {
        TrameImGui::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_V] = touche_v;
        io.GetClipboardTextFn = [](void*) { return saisie.c_str(); };
    }

    std::string catalogue_json() const { return test::lire_tout(temp_.natif() / "Tolvex" / "catalogue.json"); }

    // One frame of the editor, with what the user does before it.
    void trame(const std::function<void(ImGuiIO&)>& entree = {}) {
        ImGuiIO& io = ImGui::GetIO();
        if (entree) entree(io);
        TrameImGui::trame([&] { afficher_editeur(app_); });
        io.KeysDown[touche_tab] = io.KeysDown[touche_v] = false;
        io.KeyCtrl = false;
    }

    // The name field takes the keyboard: Tab with nothing active goes to the first field.
    void entrer_dans_le_nom() {
        trame();
        trame([](ImGuiIO& io) { io.KeysDown[touche_tab] = true; });
        trame();
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        ASSERT_NE(g.ActiveId, 0u);
        ASSERT_EQ(g.ActiveId, g.InputTextState.ID);
    }

    test::DossierTemp temp_;
    test::VariableTemp appdata_{"APPDATA", temp_.texte()};
    Application app_;
};

}  // namespace

TEST_F(Saisie, UnNomAuDelaDeU_FFFFArriveTelQuelDansLeCatalogue) {
    struct Cas {
        const char* quoi;
        std::function<void(ImGuiIO&)> entree;
    };
    const Cas cas[] = {
        // GLFW hands over code points.
        {"typed as code points",
         [](ImGuiIO& io) {
             for (std::size_t pos = 0; pos < saisie.size();) io.AddInputCharacter(decoder_utf8(saisie, pos));
         }},
        // Win32 hands over UTF-16 units, a character beyond U+FFFF in two.
        {"typed as UTF-16 units",
         [](ImGuiIO& io) {
             for (char16_t u : utf8_vers_utf16(saisie)) io.AddInputCharacterUTF16(u);
         }},
        {"pasted",
         [](ImGuiIO& io) {
             io.KeyCtrl = true;
             io.KeysDown[touche_v] = true;
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        app_.editeur.mode = EtatEditeur::Mode::Nouveau;
        app_.coupable_edite = {};
        app_.coupable_edite.type = "dossier";
        app_.coupable_edite.chemin = "C:\\Vidéos";
        app_.catalogue.perso.clear();
        ASSERT_NO_FATAL_FAILURE(entrer_dans_le_nom());
        trame(c.entree);
        trame();
        EXPECT_EQ(app_.coupable_edite.nom, saisie);

        ASSERT_TRUE(enregistrer_editeur(app_));
        EXPECT_NE(catalogue_json().find("\"nom\": \"" + saisie + "\""), std::string::npos) << catalogue_json();
        const Catalogue relu = charger_catalogue();
        ASSERT_EQ(relu.perso.size(), 1u);
        EXPECT_EQ(relu.perso[0].nom, saisie);
        EXPECT_EQ(relu.perso[0].chemin, "C:\\Vidéos");
        // The next case opens a fresh frame sequence without the closed editor.
        trame();
    }
}
