// The removal confirmation: the entry's name, then Remove or Cancel.
#include "ui/dialogue_retrait.hpp"

#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>

#include "theme/theme.hpp"
#include "ui/dialogue_place.hpp"
#include "ui/styles.hpp"
#include "ui/vue_editeur.hpp"

namespace tolvex {

namespace {

// The name cut with an ellipsis past largeur in the text style, so that a
// long one leaves the rest of the question and the buttons in the window.
std::string nom_borne(const std::string& nom, float largeur) {
    theme::PolicePoussee police(theme::Famille::Proportionnelle, ui::texte("").taille);
    ImFont* f = ImGui::GetFont();
    const float taille = ImGui::GetFontSize();
    const char* fin = nom.data() + nom.size();
    const char* reste = nullptr;
    f->CalcTextSizeA(taille, largeur, 0.0f, nom.data(), fin, &reste);
    if (reste == fin) return nom;
    const std::string points = "\u2026";
    const float place = largeur - f->CalcTextSizeA(taille, FLT_MAX, 0.0f, points.c_str()).x;
    f->CalcTextSizeA(taille, std::max(0.0f, place), 0.0f, nom.data(), fin, &reste);
    return std::string(nom.data(), reste) + points;
}

}  // namespace

void afficher_retrait(Application& app) {
    if (!app.retrait) return;
    // At most two lines of name.
    const float largeur = ui::largeur_contenu_dialogue();
    const TextesRetrait t = textes_retrait(nom_borne(nom_retrait(app), 2 * largeur), anglais.load());
    const std::string titre = t.titre + "###retrait";
    ui::placer_dialogue(titre.c_str(), 0, FLT_MAX);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::vers_imgui_vec(theme::fond_fenetre));
    bool retirer = false, annuler = false;
    // No close button: only an answer closes it.
    if (ImGui::Begin(titre.c_str(), nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize)) {
        const ui::TexteStyle question = ui::texte(t.question);
        ui::afficher_replie(question, std::min(ui::mesurer(question).x, largeur));
        retirer = ui::bouton_danger(t.retirer);
        ImGui::SameLine();
        annuler = ui::bouton_secondaire(t.annuler);
    }
    ImGui::End();
    ImGui::PopStyleColor();
    if (retirer)
        confirmer_retrait(app);
    else if (annuler)
        annuler_retrait(app);
}

}  // namespace tolvex
