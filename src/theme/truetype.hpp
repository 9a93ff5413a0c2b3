#pragma once
// Font files read with FreeType, as the atlas reads them, before they reach
// it: a face FreeType refuses is left out instead of failing the atlas build.
#include <cstdint>
#include <span>
#include <vector>

namespace tolvex::theme {

// Whether face index of donnees (0 outside a .ttc collection) is a font the
// atlas can draw: every table it lists lies inside the data and FreeType
// opens it as a scalable face with glyphs and a Unicode character map.
bool police_valide(std::span<const std::uint8_t> donnees, int index = 0);

// Of codes, those the face has a glyph for; none when it is not valid.
std::vector<char32_t> glyphes_presents(std::span<const std::uint8_t> donnees, int index,
                                       std::span<const char32_t> codes);

// The face's line height (ascent less descent) in ems; 0 when it is not
// valid. The atlas sizes a font by its line height, and fonts of other
// scripts have taller lines: a fallback's size is scaled by the ratio of the
// two, so that its letters have the em of the font they stand behind.
float hauteur_en_em(std::span<const std::uint8_t> donnees, int index = 0);

}  // namespace tolvex::theme
