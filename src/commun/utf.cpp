/*
 * Converts between UTF-8, UTF-16 and UTF-32, and checks UTF-8. decoder_utf8 is the one reader of
 * UTF-8 bytes: the validity check and both conversions from UTF-8 call it in a loop, and it moves
 * their position forward by at least one byte, so they end. ajouter_utf8 is its counterpart for
 * writing, used by the conversion from UTF-16.
 */
#include "commun/utf.hpp"

#include <cstdint>
#include <cstring>

namespace tolvex {

// pos must be below t.size(): the first byte is read unchecked. For C3 A9, the lead gives 3, then
// (3 << 6) | 0x29 = 0xE9.
char32_t decoder_utf8(std::string_view t, std::size_t& pos) {
    const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
    const unsigned char b0 = octet(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t longueur;
    char32_t code;
    unsigned char min2 = 0x80, max2 = 0xBF;  // bounds of the second byte
    // C0 and C1 are left out because they could only start overlong forms.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        longueur = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        longueur = 3;
        code = b0 & 0x0F;
        if (b0 == 0xE0) min2 = 0xA0;       // overlong
        if (b0 == 0xED) max2 = 0x9F;       // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        longueur = 4;
        code = b0 & 0x07;
        if (b0 == 0xF0) min2 = 0x90;       // overlong
        if (b0 == 0xF4) max2 = 0x8F;       // above U+10FFFF
    } else {
        // A stray continuation byte or an impossible lead byte is replaced alone.
        ++pos;
        return remplacement;
    }
    std::size_t i = pos + 1;
    for (std::size_t n = 1; n < longueur; ++n, ++i) {
        if (i >= t.size()) {
            pos = i;
            return remplacement;
        }
        const unsigned char b = octet(i);
        const unsigned char bas = n == 1 ? min2 : 0x80, haut = n == 1 ? max2 : 0xBF;
        if (b < bas || b > haut) {
            // In C3 28, the 28 is thus kept and read next as an ASCII parenthesis.
            pos = i;  // the offending byte starts the next sequence
            return remplacement;
        }
        code = (code << 6) | (b & 0x3F);
    }
    pos = i;
    return code;
}

void ajouter_utf8(std::string& s, char32_t c) {
    // Surrogates and values above U+10FFFF have no valid UTF-8 form.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = remplacement;
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then 6 and 6.
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool est_utf8_valide(std::string_view t) {
    std::size_t pos = 0;
    while (pos < t.size()) {
        // Runs of ASCII, most of a data file, are passed eight bytes at a time.
        std::uint64_t huit;
        // The mask tests the high bit of each byte, whatever the byte order; memcpy avoids an
        // unaligned read.
        while (pos + sizeof huit <= t.size() &&
               (std::memcpy(&huit, t.data() + pos, sizeof huit), (huit & 0x8080808080808080u) == 0))
            pos += sizeof huit;
        if (pos >= t.size()) break;
        if (static_cast<unsigned char>(t[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t avant = pos;
        // The length alone would not do: a cut sequence such as F0 90 80 also moves pos by three.
        if (decoder_utf8(t, pos) == remplacement) {
            // A real U+FFFD in the text is three bytes EF BF BD.
            if (pos - avant != 3 || t.substr(avant, 3) != "\xEF\xBF\xBD") return false;
        }
    }
    return true;
}

std::u32string utf8_vers_utf32(std::string_view t) {
    std::u32string s;
    // Enough for the worst case, since each code point takes at least one byte.
    s.reserve(t.size());
    for (std::size_t pos = 0; pos < t.size();) s.push_back(decoder_utf8(t, pos));
    return s;
}

// The result is a view into the caller's text, which must outlive it; all-blank text gives an
// empty view.
std::u32string_view sans_blancs(std::u32string_view s) {
    while (!s.empty() && est_blanc(s.front())) s.remove_prefix(1);
    while (!s.empty() && est_blanc(s.back())) s.remove_suffix(1);
    return s;
}

std::u16string utf8_vers_utf16(std::string_view t) {
    std::u16string sortie;
    sortie.reserve(t.size());
    std::size_t pos = 0;
    while (pos < t.size()) {
        const char32_t c = decoder_utf8(t, pos);
        if (c < 0x10000) {
            sortie.push_back(static_cast<char16_t>(c));
        } else {
            // U+1F600 leaves v = 0xF600, split into 0x3D and 0x200: the pair D83D DE00.
            const char32_t v = c - 0x10000;
            sortie.push_back(static_cast<char16_t>(0xD800 | (v >> 10)));
            sortie.push_back(static_cast<char16_t>(0xDC00 | (v & 0x3FF)));
        }
    }
    return sortie;
}

std::string utf16_vers_utf8(std::u16string_view t) {
    std::string sortie;
    sortie.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char16_t u = t[i];
        // A high surrogate counts only with a low one right after it; otherwise it is replaced and
        // the next unit is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (t[i + 1] - 0xDC00);
            ajouter_utf8(sortie, c);
            // The low half is already used.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            ajouter_utf8(sortie, remplacement);  // lone surrogate
        } else {
            ajouter_utf8(sortie, u);
        }
    }
    return sortie;
}

}  // namespace tolvex
