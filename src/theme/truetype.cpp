#include "theme/truetype.hpp"

#include <cmath>
#include <optional>

// An implementation of our own, local to this file: Dear ImGui keeps its
// copy to itself.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace tolvex::theme {

namespace {

std::uint32_t lire16(std::span<const std::uint8_t> d, std::uint64_t pos) {
    return std::uint32_t(d[pos]) << 8 | d[pos + 1];
}
std::uint32_t lire32(std::span<const std::uint8_t> d, std::uint64_t pos) {
    return lire16(d, pos) << 16 | lire16(d, pos + 2);
}

// The offset of the face's table directory, or none. stb_truetype trusts
// every offset and length it reads: a truncated file would make it read
// past the end, so the header and the directory are checked here first.
std::optional<std::uint32_t> debut_face(std::span<const std::uint8_t> d, int index) {
    if (index < 0 || d.size() < 12) return std::nullopt;
    std::uint64_t debut = 0;
    if (lire32(d, 0) == 0x74746366) {  // "ttcf"
        const std::uint64_t nombre = lire32(d, 8);
        if (std::uint64_t(index) >= nombre || 12 + 4 * (std::uint64_t(index) + 1) > d.size()) return std::nullopt;
        debut = lire32(d, 12 + 4 * std::uint64_t(index));
    } else if (index != 0) {
        return std::nullopt;
    }
    if (debut + 12 > d.size()) return std::nullopt;
    const std::uint64_t tables = lire16(d, debut + 4);
    if (debut + 12 + 16 * tables > d.size()) return std::nullopt;
    for (std::uint64_t i = 0; i < tables; ++i) {
        const std::uint64_t entree = debut + 12 + 16 * i;
        const std::uint64_t position = lire32(d, entree + 8), longueur = lire32(d, entree + 12);
        if (position + longueur > d.size()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(debut);
}

// The tables stb_truetype reads at fixed places, each long enough for them.
bool tables_completes(std::span<const std::uint8_t> d, std::uint32_t debut) {
    struct Minimum {
        const char* nom;
        std::uint32_t longueur;
    };
    static constexpr Minimum minimums[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 4}};
    const std::uint64_t tables = lire16(d, debut + 4);
    for (const Minimum& m : minimums) {
        const std::uint32_t etiquette = lire32(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(m.nom), 4), 0);
        bool trouvee = false;
        for (std::uint64_t i = 0; i < tables && !trouvee; ++i) {
            const std::uint64_t entree = debut + 12 + 16 * i;
            trouvee = lire32(d, entree) == etiquette && lire32(d, entree + 12) >= m.longueur;
        }
        if (!trouvee) return false;
    }
    return true;
}

bool ouvrir(std::span<const std::uint8_t> d, int index, stbtt_fontinfo& info) {
    const auto debut = debut_face(d, index);
    if (!debut) return false;
    // The sfnt version: TrueType outlines, "true" (Apple) or "OTTO" (CFF).
    const std::uint32_t version = lire32(d, *debut);
    if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F) return false;
    if (!tables_completes(d, *debut)) return false;
    if (stbtt_InitFont(&info, d.data(), static_cast<int>(*debut)) == 0) return false;
    // The character map it chose, with its format and length, inside the data.
    return std::uint64_t(info.index_map) + 8 <= d.size();
}

}  // namespace

bool police_valide(std::span<const std::uint8_t> donnees, int index) {
    stbtt_fontinfo info;
    return ouvrir(donnees, index, info);
}

std::vector<char32_t> glyphes_presents(std::span<const std::uint8_t> donnees, int index,
                                       std::span<const char32_t> codes) {
    std::vector<char32_t> presents;
    stbtt_fontinfo info;
    if (!ouvrir(donnees, index, info)) return presents;
    for (char32_t c : codes)
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0) presents.push_back(c);
    return presents;
}

float hauteur_en_em(std::span<const std::uint8_t> donnees, int index) {
    stbtt_fontinfo info;
    if (!ouvrir(donnees, index, info)) return 0;
    const float par_em = stbtt_ScaleForMappingEmToPixels(&info, 1), par_ligne = stbtt_ScaleForPixelHeight(&info, 1);
    return par_ligne > 0 && std::isfinite(par_em / par_ligne) ? par_em / par_ligne : 0;
}

}  // namespace tolvex::theme
