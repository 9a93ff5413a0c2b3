// The removal confirmation: the entry's name, then Remove or Cancel.
#include "ui/dialogue_retrait.hpp"

#include <string>

#include <imgui.h>

#include "theme/theme.hpp"
#include "ui/styles.hpp"
#include "ui/vue_editeur.hpp"

namespace tolvex {

void afficher_retrait(Application& app) {
    if (!app.retrait) return;
    const TextesRetrait t = textes_retrait(nom_retrait(app), anglais.load());
    const ImGuiViewport* vue = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vue->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::vers_imgui_vec(theme::fond_fenetre));
    bool retirer = false, annuler = false;
    // No close button: only an answer closes it.
    const std::string titre = t.titre + "###retrait";
    if (ImGui::Begin(titre.c_str(), nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize)) {
        ui::afficher(ui::texte(t.question));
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
