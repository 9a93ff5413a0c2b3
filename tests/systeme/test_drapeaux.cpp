/*
 * Checks the choice of language, which choisir_langue leaves in the global atomic anglais, and the
 * starting state of the shared window handles. Exactly "en" or "fr" decides alone; other texts
 * leave it to the interface's language id, where whatever is not French gives English.
 */
#include <gtest/gtest.h>

#include "systeme/drapeaux.hpp"

using namespace tolvex;

TEST(ChoisirLangue, FrEtEnDecidentSeulsLeResteSuitLInterface) {
    constexpr std::uint16_t fr_fr = 0x040C, en_us = 0x0409;
    struct Cas {
        const char* langue;
        std::uint16_t interface;
        bool anglais;
    };
    // Case and blanks count: "EN" on a French interface stays French, and "fr " on an English one
    // gives English.
    const Cas cas[] = {
        {"en", fr_fr, true},   {"fr", en_us, false}, {"auto", fr_fr, false}, {"auto", en_us, true},
        {"EN", fr_fr, false},  {"FR", en_us, true},  {"", fr_fr, false},     {"", en_us, true},
        {" fr", en_us, true},  {"fr ", en_us, true}, {"en-US", fr_fr, false}, {"de", 0x0407, true},
    };
    for (const auto& c : cas) {
        // Starts from the wrong answer, so a call that wrote nothing would fail.
        anglais = !c.anglais;
        choisir_langue(c.langue, c.interface);
        EXPECT_EQ(anglais.load(), c.anglais) << '"' << c.langue << "\" " << std::hex << c.interface;
    }
}

TEST(ChoisirLangue, LangueFrancaiseParLangagePrimaire) {
    struct Cas {
        std::uint16_t langid;
        bool francais;
    };
    // The low ten bits hold the primary language: 0x0C0C & 0x3FF is 0x0C, French, while 0x0C0A
    // gives 0x0A.
    const Cas cas[] = {
        {0x040C, true},   // France
        {0x0C0C, true},   // Canada
        {0x080C, true},   // Belgium
        {0x100C, true},   // Switzerland
        {0x140C, true},   // Luxembourg
        {0x000C, true},   // neutral
        {0x0409, false},  // English (US)
        {0x0809, false},  // English (UK)
        {0x0407, false},  // German
        {0x0C0A, false},  // Spanish
        {0x0413, false},  // Dutch
        {0x0000, false},
        {0x040D, false},  // Hebrew: 13
    };
    for (const auto& c : cas) EXPECT_EQ(langue_est_francaise(c.langid), c.francais) << std::hex << c.langid;
}

TEST(ChoisirLangue, TexteFixeSansLireLInterface) {
    anglais = false;
    choisir_langue("en");
    EXPECT_TRUE(anglais.load());
    choisir_langue("fr");
    EXPECT_FALSE(anglais.load());
}

TEST(FenetresPartagees, VidesAuDepart) {
    FenetresPartagees f;
    EXPECT_EQ(f.fenetre.load(), nullptr);
    EXPECT_EQ(f.zone.load(), nullptr);
    EXPECT_FALSE(f.quitter.load());
    // A global, so this holds only while no earlier test has set it.
    EXPECT_FALSE(mode_demo.load());
}
