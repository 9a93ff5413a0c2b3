#pragma once
// The window's colours, by role; each keeps its role everywhere. Opaque
// sRGB, written #RRGGBB. No GUI here, so view models can name them.
#include <cstdint>

namespace tolvex::theme {

struct Couleur {
    std::uint32_t rgb = 0;  // 0xRRGGBB
    constexpr std::uint8_t r() const { return static_cast<std::uint8_t>(rgb >> 16); }
    constexpr std::uint8_t g() const { return static_cast<std::uint8_t>(rgb >> 8); }
    constexpr std::uint8_t b() const { return static_cast<std::uint8_t>(rgb); }
    constexpr bool operator==(const Couleur&) const = default;
};

inline constexpr Couleur blanc{0xFFFFFF};
inline constexpr Couleur encre{0x16191C};           // ordinary text
inline constexpr Couleur encre_secondaire{0x5E666D}; // notes, headers, neutral tags
inline constexpr Couleur danger{0xB42B22};          // danger buttons, growth, alert line, "to clean" tags
inline constexpr Couleur fond_danger{0xF8DCD8};     // fill of "to clean" tags
inline constexpr Couleur sombre{0x1F2529};          // primary buttons, the free-space curve
inline constexpr Couleur vert{0x237F55};            // text of positive tags
inline constexpr Couleur fond_vert{0xDDF1E6};
inline constexpr Couleur ambre{0x8A5A0B};           // text of warning tags
inline constexpr Couleur fond_ambre{0xFBEBC8};
inline constexpr Couleur neutre{0xE8EAE6};          // neutral tags, chart grid lines
inline constexpr Couleur lien{0x2B4C6F};            // link buttons
inline constexpr Couleur bordure{0xD9DCD6};         // borders and card strokes

// Theme values that are not roles of the palette.
inline constexpr Couleur fond_panneau{0xF2F3F0};
inline constexpr Couleur fond_fenetre{0xFFFFFF};
inline constexpr Couleur fond_leger{0xF7F8F6};      // stripes of striped grids
inline constexpr Couleur fond_extreme{0xFFFFFF};
inline constexpr Couleur fond_selection{0xC9D6E2};
inline constexpr Couleur trait_selection{0x1F2529};
inline constexpr Couleur fond_survol{0xDCDFDA};
inline constexpr Couleur bordure_survol{0x5E666D};
inline constexpr Couleur fond_presse{0xD9DCD6};

}  // namespace tolvex::theme
