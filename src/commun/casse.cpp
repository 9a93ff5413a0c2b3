/*
 * Changes the case of UTF-8 text, with a short path for pure ASCII and table lookups for the rest.
 * minuscules follows the context rule for the Greek final sigma, replier_casse ignores context so
 * that its results suit comparison, and majuscules works one character at a time. All three send
 * characters outside ASCII through chercher and ajouter, which leave a character without a mapping
 * as it is.
 */
#include "commun/casse.hpp"

#include <algorithm>

#include "commun/casse_table.hpp"
#include "commun/utf.hpp"

namespace tolvex {
namespace {

using casse_table::Correspondance;
using casse_table::Plage;

// Binary search: the table must be sorted by code. Null means that the character has no mapping.
const Correspondance* chercher(const Correspondance* table, std::size_t taille, char32_t c) {
    const Correspondance* fin = table + taille;
    const Correspondance* it =
        std::lower_bound(table, fin, c, [](const Correspondance& e, char32_t v) { return e.code < v; });
    return it != fin && it->code == c ? it : nullptr;
}

// The ranges must be sorted and must not overlap. The last one starting at or before c is then the
// only one that can hold it, and its end is included.
bool dans(const Plage* plages, std::size_t taille, char32_t c) {
    const Plage* fin = plages + taille;
    const Plage* it = std::upper_bound(plages, fin, c, [](char32_t v, const Plage& p) { return v < p.debut; });
    return it != plages && (it - 1)->fin >= c;
}

bool est_cased(char32_t c) { return dans(casse_table::cased, casse_table::cased_taille, c); }
bool est_ignorable(char32_t c) { return dans(casse_table::ignorables, casse_table::ignorables_taille, c); }

// One character may become several: cible is read up to its first zero or its end.
void ajouter(std::string& sortie, const Correspondance* e, char32_t c) {
    if (!e) {
        ajouter_utf8(sortie, c);
        return;
    }
    for (char32_t cible : e->cible) {
        if (cible == 0) break;
        ajouter_utf8(sortie, cible);
    }
}

// The cast matters where char is signed, as bytes from 0x80 up would otherwise be negative and
// pass the test.
bool ascii_seul(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Final_Sigma: a capital sigma after a cased letter (case-ignorables between)
// and not before one becomes the final form.
bool sigma_final(const std::u32string& t, std::size_t i) {
    std::size_t j = i;
    bool avant = false;
    while (j > 0) {
        --j;
        if (est_ignorable(t[j])) continue;
        avant = est_cased(t[j]);
        break;
    }
    // A sigma with no cased letter before it, such as one standing alone, keeps the plain form.
    if (!avant) return false;
    for (std::size_t k = i + 1; k < t.size(); ++k) {
        if (est_ignorable(t[k])) continue;
        return !est_cased(t[k]);
    }
    // Only ignorable characters, or none, follow up to the end of the text, so the sigma ends its
    // word.
    return true;
}

}  // namespace

// Bytes outside A to Z are copied unchanged, so UTF-8 sequences stay intact.
std::string minuscules_ascii(std::string_view t) {
    std::string s(t);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Lengths can be compared first because ASCII folding never changes them. Letters outside ASCII
// must match byte for byte.
bool egal_ascii_sans_casse(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string minuscules(std::string_view t) {
    if (ascii_seul(t)) return minuscules_ascii(t);
    // The whole text is decoded first, since sigma_final looks at the characters on both sides.
    // "ΑΣ" gives "ας", while "ΑΣΑ" gives "ασα".
    std::u32string codes;
    for (std::size_t pos = 0; pos < t.size();) codes.push_back(decoder_utf8(t, pos));
    std::string sortie;
    sortie.reserve(t.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        if (c == 0x03A3 && sigma_final(codes, i)) {
            ajouter_utf8(sortie, 0x03C2);
            continue;
        }
        ajouter(sortie, chercher(casse_table::minuscules, casse_table::minuscules_taille, c), c);
    }
    return sortie;
}

// Both "ΑΣ" and "ας" give "ασ" here, whereas minuscules keeps the final form; the two results
// should not be mixed in one comparison.
std::string replier_casse(std::string_view t) {
    if (ascii_seul(t)) return minuscules_ascii(t);
    std::string sortie;
    sortie.reserve(t.size());
    for (std::size_t pos = 0; pos < t.size();) {
        char32_t c = decoder_utf8(t, pos);
        if (c == 0x03C2) c = 0x03C3;  // the final sigma as the plain one
        ajouter(sortie, chercher(casse_table::minuscules, casse_table::minuscules_taille, c), c);
    }
    return sortie;
}

std::string majuscules(std::string_view t) {
    std::string sortie;
    // Only a starting size: a mapping may take more bytes than the character it replaces, and the
    // string then grows.
    sortie.reserve(t.size());
    for (std::size_t pos = 0; pos < t.size();) {
        const auto c = static_cast<unsigned char>(t[pos]);
        if (c < 0x80) {
            sortie.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
            ++pos;
            continue;
        }
        const char32_t code = decoder_utf8(t, pos);
        ajouter(sortie, chercher(casse_table::majuscules, casse_table::majuscules_taille, code), code);
    }
    return sortie;
}

}  // namespace tolvex
