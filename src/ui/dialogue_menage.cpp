// The clean-up confirmation: what will be cleaned, how, what is left out,
// and the restore-point choice, before anything is deleted.
#include "ui/dialogue_menage.hpp"

#include <imgui.h>

#include "format/format.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/dialogue_place.hpp"
#include "ui/styles.hpp"
#include "ui/vue_menage.hpp"

namespace tolvex {

using theme::Famille;
using theme::vers_imgui;
using theme::vers_imgui_vec;
using ui::afficher;
using ui::afficher_replie;
using ui::legende;
using ui::texte;
using ui::texte_chemin;
using ui::TexteStyle;

namespace {

constexpr float largeur_dialogue = 560;

// The grey frame holding the description and the excluded sub-paths.
void afficher_description(const VueDialogueMenage& v) {
    // The frame's height is known only once its text is laid out, yet it must lie under that text.
    // The drawing is therefore split in two channels: the text goes first into channel 1, the
    // rectangle then into channel 0, and Merge puts channel 0 underneath.
    ImDrawList* dessin = ImGui::GetWindowDrawList();
    const ImVec2 debut = ImGui::GetCursorScreenPos();
    const float largeur = ImGui::GetContentRegionAvail().x;
    ImDrawListSplitter plans;
    plans.Split(dessin, 2);
    plans.SetCurrentChannel(dessin, 1);
    ImGui::SetCursorScreenPos(ImVec2(debut.x + 10, debut.y + 10));
    ImGui::BeginGroup();
    // The wrap position is relative to the window and the cursor already stands 10 points in. With
    // a width of 500, the text runs from 10 to 490 and keeps 10 points free on each side.
    ImGui::PushTextWrapPos(ImGui::GetCursorPos().x + largeur - 20);
    afficher(texte(v.description));
    if (v.entete_exclus) {
        afficher(legende(*v.entete_exclus));
        for (const std::string& chemin : v.exclus) afficher(texte_chemin(chemin));
    }
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    // After EndGroup the last item is the whole group, so its bottom edge is that of the last
    // line; 10 more points make the lower margin.
    const ImVec2 fin(debut.x + largeur, ImGui::GetItemRectMax().y + 10);
    plans.SetCurrentChannel(dessin, 0);
    dessin->AddRectFilled(debut, fin, vers_imgui(theme::neutre), 4.0f);
    plans.Merge(dessin);
    // Back to the corner, then one item of the frame's full size, so that what follows starts
    // below the grey margin and not inside it.
    ImGui::SetCursorScreenPos(debut);
    ImGui::Dummy(ImVec2(largeur, fin.y - debut.y));
}

// confirme and annule are only ever set to true here; the caller must start them at false.
void afficher_contenu(PlanMenage& plan, bool& confirme, bool& annule) {
    const VueDialogueMenage v = vue_dialogue_menage(plan, anglais.load());
    afficher_replie(ui::titre_section(v.nom));
    afficher(texte(v.taille));
    afficher_replie(texte_chemin(v.chemin));
    if (v.note) {
        espace_vertical(4);
        afficher_replie(TexteStyle{masquer_texte(*v.note), Famille::Proportionnelle, 14, theme::encre_secondaire});
    }
    espace_vertical(8);
    afficher(legende(v.entete));
    afficher_description(v);
    if (v.avertissement) afficher_replie(texte(*v.avertissement).en(theme::ambre));
    espace_vertical(8);
    // Written directly into the plan, which carries the choice on to the run. The view v was built
    // before this click, so a text that depends on it follows in the next frame.
    ImGui::Checkbox(v.case_point.c_str(), &plan.point_restauration);
    afficher_replie(legende(v.explication));
    espace_vertical(10);
    if (ui::bouton_danger(v.lancer)) confirme = true;
    ImGui::SameLine();
    if (ui::bouton_secondaire(v.annuler)) annule = true;
}

}  // namespace

void afficher_dialogue_menage(Application& app) {
    if (!app.plan) return;
    // The title changes with the language; the window keeps one identity.
    const std::string titre = titre_dialogue_menage(anglais.load()) + "###menage";
    // The same width as minimum and maximum: the dialog stays at 560 points, or less when the
    // window has no room for it.
    ui::placer_dialogue(titre.c_str(), largeur_dialogue, largeur_dialogue);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, vers_imgui_vec(theme::fond_fenetre));
    bool ouvert = true;
    bool confirme = false, annule = false;
    if (ImGui::Begin(titre.c_str(), &ouvert,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_AlwaysAutoResize))
        afficher_contenu(*app.plan, confirme, annule);
    ImGui::End();
    ImGui::PopStyleColor();
    // Called in each frame with a pending plan, answered or not. It comes after End because the
    // content above holds a reference into app.plan.
    conclure_dialogue_menage(app, confirme, annule, !ouvert);
}

}  // namespace tolvex
