#pragma once
// What the window tests check per platform.

namespace tolvex::ui {

// A display to open windows on (X11 here, or Wine's).
bool affichage_disponible();
// The handle that the runner gives: the HWND titled "Tolvex" on Windows, none elsewhere.
void verifier_poignee(void* poignee);

}  // namespace tolvex::ui
