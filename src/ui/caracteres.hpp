#pragma once
// The characters the window is to draw, gathered where its texts change (an
// analysis taken, the catalogue saved, a message set): the window runner
// hands the new ones to the font atlas between frames. No GUI here, so that
// the view models can note their texts. Window thread only.
#include <span>
#include <string_view>
#include <vector>

namespace tolvex::ui {

// Every character of texte beyond ASCII not noted before; ASCII-only texts
// cost one pass over their bytes.
void noter_caracteres(std::string_view texte);
void noter_caracteres(std::span<const char32_t> codes);

// Whether characters were noted since the last prendre_caracteres.
bool caracteres_en_attente();
// The characters noted since the last call, each once in the program's life.
std::vector<char32_t> prendre_caracteres();

}  // namespace tolvex::ui
