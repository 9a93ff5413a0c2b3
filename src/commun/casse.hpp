#pragma once
// Full Unicode case mapping (special mappings included, final sigma when
// lower-casing), with an ASCII fast path. Invalid UTF-8 becomes U+FFFD.
#include <string>
#include <string_view>

namespace tolvex {

std::string minuscules(std::string_view texte);
std::string majuscules(std::string_view texte);
// The full lower-case mapping letter by letter, every sigma (final or not)
// as σ: two texts that differ only in case fold alike, whatever surrounds a
// letter, where minuscules gives a final sigma by its neighbours.
std::string replier_casse(std::string_view texte);

// ASCII-only folding, for names the system matches exactly in ASCII.
std::string minuscules_ascii(std::string_view texte);
bool egal_ascii_sans_casse(std::string_view a, std::string_view b);

}  // namespace tolvex
