/*
 * Converts between a number field's value and its text. Reading strips blanks and the unit, walks
 * the text once against a strict grammar while collecting plain ASCII digits, and hands these to
 * from_chars; the result is then clamped and rounded to what the field holds. Text that does not
 * fit the grammar to its last character gives nothing.
 */
#include "format/nombre.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "commun/utf.hpp"
#include "format/format.hpp"

namespace tolvex {
namespace {

// ASCII digits only, so that the casts to char below lose nothing and from_chars can read the
// result.
bool chiffre(char32_t c) { return c >= U'0' && c <= U'9'; }

// What groups thousands: the comma in English; in French the blanks a
// number is written with, separer_milliers' own included.
bool separe_milliers(char32_t c, bool en_anglais) {
    return en_anglais ? c == U',' : c == U' ' || c == U'\u00A0' || c == U'\u202F';
}

char32_t minuscule_ascii(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// The unit after the number, as the field shows it or in another case.
std::u32string_view sans_unite(std::u32string_view texte, std::string_view suffixe) {
    const std::u32string unite32 = utf8_vers_utf32(suffixe);
    const std::u32string_view unite = sans_blancs(unite32);
    // An empty unit or a text too short to hold it leaves the text whole; this also keeps the
    // subtraction below from wrapping.
    if (unite.empty() || texte.size() < unite.size()) return texte;
    const std::u32string_view fin = texte.substr(texte.size() - unite.size());
    for (std::size_t i = 0; i < unite.size(); ++i)
        if (minuscule_ascii(fin[i]) != minuscule_ascii(unite[i])) return texte;
    // The blank before the unit goes too: "20 go" with the suffix " Go" leaves "20".
    return sans_blancs(texte.substr(0, texte.size() - unite.size()));
}

}  // namespace

std::string texte_nombre(double valeur, const FormeNombre& forme, bool en_anglais) {
    // 2^63 and more would wrap in llround.
    valeur = std::clamp(valeur, forme.min, forme.max);
    if (forme.entier) return std::to_string(std::llround(valeur));
    return formater_decimale(valeur, en_anglais);
}

std::optional<double> lire_nombre(std::string_view saisie, const FormeNombre& forme, bool en_anglais) {
    // Kept in a variable of its own, since texte is a view into it.
    const std::u32string tout = utf8_vers_utf32(saisie);
    const std::u32string_view texte = sans_unite(sans_blancs(tout), forme.suffixe);

    // sign? digits (group digits{3})* [mark digits] [e sign? digits], nothing else.
    std::size_t i = 0;
    bool negatif = false;
    // The sign is kept apart because from_chars takes neither a leading "+" nor U+2212.
    if (i < texte.size() && (texte[i] == U'+' || texte[i] == U'-' || texte[i] == U'\u2212')) {
        negatif = texte[i] != U'+';
        ++i;
    }
    std::string entiers, decimales;
    while (i < texte.size() && chiffre(texte[i])) entiers += static_cast<char>(texte[i++]);
    if (i < texte.size() && separe_milliers(texte[i], en_anglais)) {
        // "1,5" in English is no "15": a mark that groups no three digits
        // leaves the value alone.
        if (entiers.empty() || entiers.size() > 3) return std::nullopt;
        while (i < texte.size() && separe_milliers(texte[i], en_anglais)) {
            std::size_t fin = ++i;
            while (fin < texte.size() && chiffre(texte[fin])) ++fin;
            // Exactly three digits per group: "1 000 000" passes in French, "1 00" and "1 0000" do
            // not, nor do two marks in a row.
            if (fin - i != 3) return std::nullopt;
            while (i < fin) entiers += static_cast<char>(texte[i++]);
        }
    }
    if (i < texte.size() && (texte[i] == U'.' || (!en_anglais && texte[i] == U','))) {
        ++i;
        while (i < texte.size() && chiffre(texte[i])) decimales += static_cast<char>(texte[i++]);
    }
    // Digits on one side of the mark are enough, so "5," and ",5" are numbers in French, but a
    // mark alone is not.
    if (entiers.empty() && decimales.empty()) return std::nullopt;
    std::string exposant;
    if (i < texte.size() && (texte[i] == U'e' || texte[i] == U'E')) {
        ++i;
        if (i < texte.size() && (texte[i] == U'+' || texte[i] == U'-')) exposant += static_cast<char>(texte[i++]);
        const std::size_t debut = exposant.size();
        while (i < texte.size() && chiffre(texte[i])) exposant += static_cast<char>(texte[i++]);
        if (exposant.size() == debut) return std::nullopt;
    }
    if (i != texte.size()) return std::nullopt;

    double valeur = 0;
    const std::string chiffres = entiers + decimales;
    // Zeros alone stay 0 whatever the exponent, and the search for premier below can count on
    // finding a digit.
    if (chiffres.find_first_not_of('0') != std::string::npos) {
        const std::string ecrit = entiers + "." + decimales + (exposant.empty() ? "" : "e" + exposant);
        const auto [fin, erreur] = std::from_chars(ecrit.data(), ecrit.data() + ecrit.size(), valeur);
        if (erreur == std::errc::result_out_of_range) {
            // Too small to be told from 0 is 0; too large is no number.
            const std::size_t premier = chiffres.find_first_not_of('0');
            // The power of ten just above the digits, before the exponent: "123" gives 3, "0.001"
            // gives 1 - 3 = -2. With the exponent added, "1e400" gives 401 and is refused,
            // "1e-400" gives -399 and becomes 0.
            std::int64_t grandeur = static_cast<std::int64_t>(entiers.size()) - static_cast<std::int64_t>(premier);
            std::int64_t e = 0;
            // Capped at each digit, so that an exponent of any length cannot overflow e.
            for (char c : exposant)
                if (c >= '0' && c <= '9') e = std::min<std::int64_t>(e * 10 + (c - '0'), 1'000'000'000);
            if (!exposant.empty() && exposant[0] == '-') e = -e;
            if (grandeur + e > 0) return std::nullopt;
            valeur = 0;
        } else if (erreur != std::errc() || fin != ecrit.data() + ecrit.size() || !std::isfinite(valeur)) {
            return std::nullopt;
        }
    }
    if (negatif) valeur = -valeur;

    valeur = std::clamp(valeur, forme.min, forme.max);
    // One decimal by way of tenths: 0.25 becomes 2.5, then 3, then 0.3. Rounding can step past a
    // bound that is not itself a round value, a maximum of 2.5 in a whole field for instance,
    // hence the second clamp.
    valeur = forme.entier ? std::round(valeur) : std::round(valeur * 10) / 10;
    // Never "-0".
    return std::clamp(valeur, forme.min, forme.max) + 0.0;
}

}  // namespace tolvex
