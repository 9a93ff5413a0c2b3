#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "format/nombre.hpp"

using namespace tolvex;

namespace {

const FormeNombre seuil_lecteur{1, 20000, true, " Go"};
const FormeNombre jours{0, 3650, true, " j"};
const FormeNombre seuil_coupable{0, 5000, false, ""};

struct Cas {
    std::string saisie;
    const FormeNombre* forme;
    std::optional<double> attendu;
};

}  // namespace

TEST(Nombre, CeQueDonneUnTexteSaisi) {
    const std::string cinq_mille_chiffres(5000, '5');
    const std::string cinq_mille_zeros = "0," + std::string(4998, '0');
    const Cas cas[] = {
        // Negative and out of range: the nearest bound.
        {"-5", &seuil_lecteur, 1},
        {"-5", &jours, 0},
        {"\u22125", &jours, 0},
        {"-0", &jours, 0},
        {"25000", &seuil_lecteur, 20000},
        {"0", &seuil_lecteur, 1},
        // Either decimal mark, in any language.
        {"2,5", &seuil_coupable, 2.5},
        {"12,5", &seuil_coupable, 12.5},
        {"12.5", &seuil_coupable, 12.5},
        {",5", &seuil_coupable, 0.5},
        {"3,", &seuil_coupable, 3},
        {"2,25", &seuil_coupable, 2.3},
        {"2,5", &jours, 3},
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
        {cinq_mille_zeros, &seuil_coupable, 0},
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
        {"1 000", &jours, std::nullopt},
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
        const auto lu = lire_nombre(c.saisie, *c.forme);
        EXPECT_EQ(lu, c.attendu) << "\"" << c.saisie.substr(0, 40) << "\"";
        if (lu) {
            EXPECT_FALSE(std::signbit(*lu)) << c.saisie;
        }
    }
}

TEST(Nombre, LeTexteDuChampSuitLaLangue) {
    EXPECT_EQ(texte_nombre(2.5, seuil_coupable, false), "2,5");
    EXPECT_EQ(texte_nombre(2.5, seuil_coupable, true), "2.5");
    EXPECT_EQ(texte_nombre(5, seuil_coupable, false), "5,0");
    EXPECT_EQ(texte_nombre(20000, seuil_lecteur, false), "20000");
    // What the field shows reads back as the same value.
    for (const double v : {0.0, 0.5, 2.5, 12.5, 4999.9, 5000.0})
        for (const bool en : {false, true})
            EXPECT_EQ(lire_nombre(texte_nombre(v, seuil_coupable, en), seuil_coupable), v) << v << en;
}
