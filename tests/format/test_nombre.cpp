/*
 * Pins how text typed into a number field becomes a value, and how a value becomes the field's
 * text. lire_nombre takes a form giving the bounds, whether only whole numbers are held, and the
 * unit; it returns a value within the bounds, or nothing when the text is not a number. The same
 * text can differ by language, since the comma is a decimal mark in French and a thousands mark in
 * English. The last test closes the loop by reading back what texte_nombre writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "format/nombre.hpp"

using namespace tolvex;

namespace {

// In order: lowest value, highest value, whole numbers only, accepted unit. With the third member
// false, one decimal is kept.
const FormeNombre seuil_lecteur{1, 20000, true, " Go"};
const FormeNombre jours{0, 3650, true, " j"};
const FormeNombre seuil_coupable{0, 5000, false, ""};
const FormeNombre seuil_lecteur_en{1, 20000, true, " GB"};
const FormeNombre taille_mo{0, 1000000, true, " MB"};
const FormeNombre large{0, 1e9, true, ""};

enum class Langue { francais, anglais, les_deux };

struct Cas {
    std::string saisie;
    const FormeNombre* forme;
    std::optional<double> attendu;
    // Rows that name no language must give the same result in both.
    Langue langue = Langue::les_deux;
};

constexpr Langue fr = Langue::francais;
constexpr Langue en = Langue::anglais;

}  // namespace

TEST(Nombre, CeQueDonneUnTexteSaisi) {
    // Too large for a double: the result must be nothing, not the upper bound, unlike 25000, which
    // is finite and is brought down to 20000.
    const std::string cinq_mille_chiffres(5000, '5');
    // Just as long, yet a valid zero in French, so length alone is no reason to refuse. In English
    // the comma is followed by far more than three digits and the text is rejected.
    const std::string cinq_mille_zeros = "0," + std::string(4998, '0');
    // Halves round away from zero, unlike the size formats: 2,5 gives 3 in a whole-number field
    // and 2,25 gives 2.3 in a decimal one. "1,000" is 1 in French but 1000 in English. A number
    // too small for a double, such as 1e-400, counts as 0, while one too large gives nothing.
    const Cas cas[] = {
        // Negative and out of range: the nearest bound.
        {"-5", &seuil_lecteur, 1},
        {"-5", &jours, 0},
        {"\u22125", &jours, 0},
        {"-0", &jours, 0},
        {"25000", &seuil_lecteur, 20000},
        {"0", &seuil_lecteur, 1},
        // Either decimal mark in French, the point in English.
        {"2,5", &seuil_coupable, 2.5, fr},
        {"12,5", &seuil_coupable, 12.5, fr},
        {"12.5", &seuil_coupable, 12.5},
        {",5", &seuil_coupable, 0.5, fr},
        {"3,", &seuil_coupable, 3, fr},
        {"2,25", &seuil_coupable, 2.3, fr},
        {"2,5", &jours, 3, fr},
        {"1,000", &seuil_coupable, 1, fr},
        {"1.000", &seuil_coupable, 1},
        {"2.5", &jours, 3},
        {"2.4", &jours, 2},
        {"1e3", &jours, 1000},
        {"1e-400", &seuil_coupable, 0},
        // Blanks around and the field's unit.
        {"  12  ", &jours, 12},
        {"\u00A012\u202F", &jours, 12},
        {"150 Go", &seuil_lecteur, 150},
        {"150go", &seuil_lecteur, 150},
        {"+7", &jours, 7},
        {cinq_mille_zeros, &seuil_coupable, 0, fr},
        // Thousands: commas in English, blanks in French, groups of three.
        {"1,000 MB", &taille_mo, 1000, en},
        {"1,200 GB", &seuil_lecteur_en, 1200, en},
        {"12,000", &taille_mo, 12000, en},
        {"1,500,000", &large, 1500000, en},
        {"1,500,000", &taille_mo, 1000000, en},
        {"1,000.5", &seuil_coupable, 1000.5, en},
        {"-1,000", &jours, 0, en},
        {"1 000", &jours, 1000, fr},
        {"1\u202F000", &taille_mo, 1000, fr},
        {"1\u00A0500\u00A0000", &large, 1500000, fr},
        {"1 000,5", &seuil_coupable, 1000.5, fr},
        {"1 000 Go", &seuil_lecteur, 1000, fr},
        // A mark that groups no three digits: nothing.
        {"1,5", &seuil_coupable, std::nullopt, en},
        {"12,5", &seuil_coupable, std::nullopt, en},
        {"0,5", &seuil_coupable, std::nullopt, en},
        {",5", &seuil_coupable, std::nullopt, en},
        {",500", &taille_mo, std::nullopt, en},
        {"3,", &seuil_coupable, std::nullopt, en},
        {"1,000,", &taille_mo, std::nullopt, en},
        {"1,0000", &taille_mo, std::nullopt, en},
        {"1,000,00", &taille_mo, std::nullopt, en},
        {"1,,000", &taille_mo, std::nullopt, en},
        {"1000,000", &taille_mo, std::nullopt, en},
        {"1.000,5", &seuil_coupable, std::nullopt, en},
        {cinq_mille_zeros, &seuil_coupable, std::nullopt, en},
        {"12 5", &jours, std::nullopt, fr},
        {"1  000", &jours, std::nullopt, fr},
        {"1 0000", &taille_mo, std::nullopt, fr},
        {"1000 000", &taille_mo, std::nullopt, fr},
        {"1 000.000,5", &seuil_coupable, std::nullopt, fr},
        // Not a number, or not finite: nothing.
        {"1e400", &seuil_lecteur, std::nullopt},
        {"1e400", &seuil_coupable, std::nullopt},
        {"*1e400", &seuil_coupable, std::nullopt},
        {"-1e400", &seuil_coupable, std::nullopt},
        {cinq_mille_chiffres, &seuil_lecteur, std::nullopt},
        {"abc", &jours, std::nullopt},
        {"", &jours, std::nullopt},
        {"   ", &jours, std::nullopt},
        {"-", &jours, std::nullopt},
        {",", &seuil_coupable, std::nullopt},
        {"1e", &jours, std::nullopt},
        {"1,2,3", &seuil_coupable, std::nullopt},
        {"1 000", &jours, std::nullopt, en},
        {"0x10", &jours, std::nullopt},
        {"nan", &seuil_coupable, std::nullopt},
        {"inf", &seuil_coupable, std::nullopt},
        {"5*2", &jours, std::nullopt},
        {"\xF0\x9F\x8E\xAC", &jours, std::nullopt},
        {"5\xF0\x9F\x8E\xAC", &jours, std::nullopt},
        {"Go", &seuil_lecteur, std::nullopt},
        {"5 Mo", &seuil_lecteur, std::nullopt},
        {"\xFF", &jours, std::nullopt},
    };
    for (const Cas& c : cas) {
        for (const bool en_anglais : {false, true}) {
            // Skips a row meant for the other language: on the French pass, those marked en.
            // les_deux equals neither constant, so such rows run twice.
            if (c.langue == (en_anglais ? fr : en)) continue;
            const auto lu = lire_nombre(c.saisie, *c.forme, en_anglais);
            // The input is cut to 40 bytes so that a failure on a 5000-character row stays
            // readable.
            EXPECT_EQ(lu, c.attendu) << "\"" << c.saisie.substr(0, 40) << "\"" << (en_anglais ? " en" : " fr");
            if (lu) {
                // -0.0 compares equal to 0.0, so the check above cannot see it; "-0" and values
                // raised to a zero bound must come out as positive zero.
                EXPECT_FALSE(std::signbit(*lu)) << c.saisie;
            }
        }
    }
}

TEST(Nombre, LeTexteDuChampSuitLaLangue) {
    EXPECT_EQ(texte_nombre(2.5, seuil_coupable, false), "2,5");
    EXPECT_EQ(texte_nombre(2.5, seuil_coupable, true), "2.5");
    EXPECT_EQ(texte_nombre(5, seuil_coupable, false), "5,0");
    // The unit is not part of the text, although lire_nombre accepts it.
    EXPECT_EQ(texte_nombre(20000, seuil_lecteur, false), "20000");
    // A value past what the field holds, as a file may give: its bound,
    // never the wrapped "-9223372036854775808".
    for (const bool en : {false, true}) {
        // This is 2^63, the first value past int64_t: the bound has to be applied before any
        // conversion to an integer. The next literal rounds to 2^64 as a double.
        EXPECT_EQ(texte_nombre(9223372036854775808.0, taille_mo, en), "1000000") << en;
        EXPECT_EQ(texte_nombre(18446744073709551615.0, seuil_lecteur, en), "20000") << en;
        EXPECT_EQ(texte_nombre(1e300, seuil_coupable, en), en ? "5000.0" : "5000,0");
    }
    // What the field shows reads back as the same value.
    for (const double v : {0.0, 0.5, 2.5, 12.5, 4999.9, 5000.0})
        for (const bool en : {false, true})
            EXPECT_EQ(lire_nombre(texte_nombre(v, seuil_coupable, en), seuil_coupable, en), v) << v << en;
}
