#pragma once
// Where a dialog goes: centred in the window when it opens, then kept
// where it is while its content changes.

namespace tolvex::ui {

// Between a dialog and the window's edges, in points.
inline constexpr float marge_dialogue = 20.0f;

// Before ImGui::Begin of the auto-sized dialog titre (its "###" identity
// included): as wide as largeur_min to largeur_max, never wider nor taller
// than the window less its margins; centred when it opens; once shown it
// keeps its place, growing downwards, moved only as far as it must to stay
// inside the window.
void placer_dialogue(const char* titre, float largeur_min, float largeur_max);

// The widest a dialog's content can be in this window.
float largeur_contenu_dialogue();

}  // namespace tolvex::ui
