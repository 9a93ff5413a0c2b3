#pragma once
// What the window tests check per platform.

namespace tolvex::ui {

// A display to open windows on (X11 here, or Wine's).
bool affichage_disponible();
// The handle that the runner gives: the HWND titled "Tolvex" on Windows, none elsewhere.
void verifier_poignee(void* poignee);
// Puts the pointer at (x, y) of the window's inner area, then posts a move
// and clics left presses, each followed by its release, to the window, all
// before its next frame. False where there is no message queue to post to
// (GLFW's windows).
bool poster_clics_rapides(void* poignee, int x, int y, int clics);
// Posts the characters of avant, effacements Backspace presses each with
// its release, then the characters of apres, all before the window's next
// frame. False as above.
bool poster_effacements_rapides(void* poignee, const char* avant, int effacements, const char* apres);

}  // namespace tolvex::ui
