#include "ui/dialogue_place.hpp"

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

namespace tolvex::ui {

namespace {

// The part of the window a dialog may cover.
ImRect place_libre() {
    const ImGuiViewport* vue = ImGui::GetMainViewport();
    const ImVec2 debut(vue->WorkPos.x + marge_dialogue, vue->WorkPos.y + marge_dialogue);
    const ImVec2 fin(std::max(debut.x + 1, vue->WorkPos.x + vue->WorkSize.x - marge_dialogue),
                     std::max(debut.y + 1, vue->WorkPos.y + vue->WorkSize.y - marge_dialogue));
    return ImRect(debut, fin);
}

}  // namespace

void placer_dialogue(const char* titre, float largeur_min, float largeur_max) {
    const ImRect libre = place_libre();
    const float largeur = libre.GetWidth();
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(largeur_min, largeur), 0),
                                        ImVec2(std::min(largeur_max, largeur), libre.GetHeight()));
    // Centred until it has been shown once at the size of what it holds: a
    // new window is hidden for its first frame, and one opened again comes
    // with the size it had when it closed.
    ImGuiWindow* w = ImGui::FindWindowByName(titre);
    if (!w || !w->WasActive || w->Hidden || w->Appearing) {
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        return;
    }
    // The size this frame will give it, from what it held in the last one.
    const ImVec2 taille = ImGui::CalcWindowNextAutoFitSize(w);
    const ImVec2 coin(std::max(libre.Min.x, std::min(w->Pos.x, libre.Max.x - taille.x)),
                      std::max(libre.Min.y, std::min(w->Pos.y, libre.Max.y - taille.y)));
    ImGui::SetNextWindowPos(coin, ImGuiCond_Always);
}

float largeur_contenu_dialogue() {
    return std::max(1.0f, place_libre().GetWidth() - ImGui::GetStyle().WindowPadding.x * 2);
}

}  // namespace tolvex::ui
