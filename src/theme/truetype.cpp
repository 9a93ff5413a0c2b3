#include "theme/truetype.hpp"

#include <cmath>
#include <optional>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tolvex::theme {

namespace {

std::uint32_t lire16(std::span<const std::uint8_t> d, std::uint64_t pos) {
    return std::uint32_t(d[pos]) << 8 | d[pos + 1];
}
std::uint32_t lire32(std::span<const std::uint8_t> d, std::uint64_t pos) {
    return lire16(d, pos) << 16 | lire16(d, pos + 2);
}

// The offset of the face's table directory, or none: a table listed past
// the end of the data is a truncated file, whatever FreeType makes of it.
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

// One FreeType library and face over the data, released together; the data
// must outlive it. A library each: faces are read on more than one thread.
class Face {
public:
    Face(std::span<const std::uint8_t> d, int index) {
        const auto debut = debut_face(d, index);
        if (!debut) return;
        // The sfnt version: TrueType outlines, "true" (Apple) or "OTTO" (CFF).
        const std::uint32_t version = lire32(d, *debut);
        if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F) return;
        if (FT_Init_FreeType(&bibliotheque_) != 0) {
            bibliotheque_ = nullptr;
            return;
        }
        if (FT_New_Memory_Face(bibliotheque_, d.data(), static_cast<FT_Long>(d.size()), index, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        // What the atlas asks of a face: outlines, glyphs, Unicode, an em,
        // and the first characters' glyphs that load.
        if (!FT_IS_SCALABLE(face_) || face_->num_glyphs <= 0 || face_->units_per_EM == 0 ||
            FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0 || !se_dessine()) {
            FT_Done_Face(face_);
            face_ = nullptr;
        }
    }
    ~Face() {
        if (face_) FT_Done_Face(face_);
        if (bibliotheque_) FT_Done_FreeType(bibliotheque_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    explicit operator bool() const { return face_ != nullptr; }
    FT_Face operator->() const { return face_; }
    // Whether c maps to a glyph that loads: a damaged outline (a composite
    // that names itself) would draw nothing where another font has it.
    bool a_un_glyphe(char32_t c) const {
        const FT_UInt glyphe = FT_Get_Char_Index(face_, static_cast<FT_ULong>(c));
        return glyphe != 0 && static_cast<FT_Long>(glyphe) < face_->num_glyphs &&
               FT_Load_Glyph(face_, glyphe, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
    }
    // Whether the first characters it maps load: a face whose glyphs do not
    // would leave every text it stands for without letters.
    bool se_dessine() const {
        FT_UInt glyphe = 0;
        FT_ULong c = FT_Get_First_Char(face_, &glyphe);
        for (int essais = 0; essais < 8 && glyphe != 0; ++essais, c = FT_Get_Next_Char(face_, c, &glyphe))
            if (!a_un_glyphe(static_cast<char32_t>(c))) return false;
        return true;
    }

private:
    FT_Library bibliotheque_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace

bool police_valide(std::span<const std::uint8_t> donnees, int index) {
    return bool(Face(donnees, index));
}

std::vector<char32_t> glyphes_presents(std::span<const std::uint8_t> donnees, int index,
                                       std::span<const char32_t> codes) {
    std::vector<char32_t> presents;
    const Face face(donnees, index);
    if (!face) return presents;
    for (char32_t c : codes)
        if (face.a_un_glyphe(c)) presents.push_back(c);
    return presents;
}

float hauteur_en_em(std::span<const std::uint8_t> donnees, int index) {
    const Face face(donnees, index);
    if (!face) return 0;
    const float hauteur = static_cast<float>(face->ascender - face->descender) / face->units_per_EM;
    return hauteur > 0 && std::isfinite(hauteur) ? hauteur : 0;
}

}  // namespace tolvex::theme
