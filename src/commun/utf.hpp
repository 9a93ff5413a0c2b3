#pragma once
// UTF-8 and UTF-16 conversions. Invalid sequences become U+FFFD, one per
// maximal invalid subpart, so no input is ever refused.
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvex {

inline constexpr char32_t remplacement = 0xFFFD;

// Decodes one code point at pos and moves pos past it.
char32_t decoder_utf8(std::string_view texte, std::size_t& pos);
void ajouter_utf8(std::string& sortie, char32_t code);
bool est_utf8_valide(std::string_view texte);

// The White_Space property of Unicode: what trimming and "blank" tests skip.
constexpr bool est_blanc(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// All the code points of a text, invalid bytes replaced.
std::u32string utf8_vers_utf32(std::string_view texte);
// The text without the white space around it.
std::u32string_view sans_blancs(std::u32string_view texte);

std::u16string utf8_vers_utf16(std::string_view texte);
std::string utf16_vers_utf8(std::u16string_view texte);

}  // namespace tolvex
