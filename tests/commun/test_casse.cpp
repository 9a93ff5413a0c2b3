#include <gtest/gtest.h>

#include "commun/casse.hpp"

using namespace tolvex;

TEST(Casse, Minuscules) {
    struct Cas {
        const char* entree;
        const char* attendu;
    };
    const Cas cas[] = {
        {"C:\\Users\\ADMIN", "c:\\users\\admin"},
        {"ÉTÉ À ÇA", "été à ça"},
        {"İstanbul", "i\xCC\x87stanbul"},  // special mapping: one letter becomes two
        {"ΟΔΟΣ", "οδος"},                  // final sigma
        {"ΣΑ", "σα"},                      // sigma not at the end
        {"Σ", "σ"},                        // a lone sigma is not final
        {"ΟΔΟΣ 2", "οδος 2"},              // final before a blank
        {"ΟΔΟΣ.TXT", "οδοσ.txt"},          // the dot is case-ignorable: a letter follows
        {"Ǆ", "ǆ"},
        {"ＡＢＣ", "ａｂｃ"},
        {"\xC3", "\xEF\xBF\xBD"},           // invalid UTF-8 becomes U+FFFD
    };
    for (const auto& c : cas) EXPECT_EQ(minuscules(c.entree), c.attendu) << c.entree;
}

TEST(Casse, Majuscules) {
    struct Cas {
        const char* entree;
        const char* attendu;
    };
    const Cas cas[] = {
        {"c:", "C:"},
        {"straße", "STRASSE"},
        {"ﬁn", "FIN"},
        {"été", "ÉTÉ"},
        {"ς", "Σ"},
        {"ŉ", "\xCA\xBCN"},
    };
    for (const auto& c : cas) EXPECT_EQ(majuscules(c.entree), c.attendu) << c.entree;
}

TEST(Casse, RepliSansContexte) {
    // Every sigma folds to one letter, whatever surrounds it; the rest is
    // the full lower-case mapping.
    struct Cas {
        const char* entree;
        const char* attendu;
    };
    const Cas cas[] = {
        {"ΟΔΟΣ", "οδοσ"}, {"οδος", "οδοσ"}, {"ΣΑ", "σα"}, {"*Σ", "*σ"},
        {"İstanbul", "i\xCC\x87stanbul"}, {"C:\\ÉTÉ", "c:\\été"}, {"\xC3", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(replier_casse(c.entree), c.attendu) << c.entree;
        EXPECT_EQ(replier_casse(c.attendu), c.attendu) << c.entree;
    }
}

TEST(Casse, AsciiSeulement) {
    EXPECT_EQ(minuscules_ascii("CACHEDIR.TAG É"), "cachedir.tag É");
    EXPECT_TRUE(egal_ascii_sans_casse("Target", "tARGET"));
    EXPECT_FALSE(egal_ascii_sans_casse("TARGÉT", "targét"));
    EXPECT_FALSE(egal_ascii_sans_casse("target", "target2"));
}
