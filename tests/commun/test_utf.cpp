/*
 * Checks conversion between UTF-8 and UTF-16 and the separate UTF-8 validity test. Malformed input
 * never makes a conversion fail: it yields U+FFFD, so only est_utf8_valide tells damaged text from
 * text that really contains that character.
 */
#include <gtest/gtest.h>

#include "commun/utf.hpp"

using namespace tolvex;

TEST(Utf, AllerRetourSansPerte) {
    const std::string texte = "C:\\Users\\Zoé\\Téléchargements\\\xF0\x9F\x92\xBE \xE2\x80\xAF\xE2\x88\x92";
    const std::u16string large = utf8_vers_utf16(texte);
    // Index 11 counts UTF-16 units.
    EXPECT_EQ(large[11], u'é');
    EXPECT_EQ(utf16_vers_utf8(large), texte);
    EXPECT_TRUE(est_utf8_valide(texte));
}

TEST(Utf, SequencesInvalidesDeviennentRemplacement) {
    struct Cas {
        std::string entree;
        std::u16string attendu;
    };
    // Bytes that begin a possible sequence share one U+FFFD, so E2 82 gives one. ED A0 can begin
    // none, so each of the three bytes in ED A0 80 gets its own.
    const Cas cas[] = {
        {"a\x80" "b", u"a\uFFFDb"},             // lone continuation byte
        {"\xC3", u"\uFFFD"},                    // truncated at the end
        {"\xC3(", u"\uFFFD("},                  // bad continuation starts anew
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong slash
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                // truncated three-byte sequence
    };
    for (const auto& c : cas) {
        EXPECT_EQ(utf8_vers_utf16(c.entree), c.attendu) << c.entree;
        EXPECT_FALSE(est_utf8_valide(c.entree)) << c.entree;
    }
    EXPECT_TRUE(est_utf8_valide("\xEF\xBF\xBD"));  // a real U+FFFD is valid
}

TEST(Utf, ValiditeQuelleQueSoitLaPlaceDansUnTexteAscii) {
    // Every place against the runs of ASCII passed eight bytes at a time.
    const std::string invalides[] = {"\x80", "\xC3", "\xC3(", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
    const std::string valides[] = {"\xC3\xA9", "\xE2\x80\xAF", "\xF0\x9F\x92\xBE", "\xEF\xBF\xBD"};
    // Lengths 0 to 17 put the sequence at each offset within a block of eight, and across its
    // edge: after 7 letters, C3 A9 fills bytes 7 and 8.
    for (std::size_t avant = 0; avant < 18; ++avant) {
        for (std::size_t apres : {0, 1, 7, 8, 9}) {
            const std::string a(avant, 'a'), b(apres, 'b');
            for (const auto& s : invalides) EXPECT_FALSE(est_utf8_valide(a + s + b)) << avant << " " << s << " " << apres;
            for (const auto& s : valides) EXPECT_TRUE(est_utf8_valide(a + s + b)) << avant << " " << s << " " << apres;
        }
    }
}

TEST(Utf, SurrogatsIsolesDeviennentRemplacement) {
    const std::u16string seul{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    // The literal is split because "b" is a hex digit and would extend the \xBD escape.
    EXPECT_EQ(utf16_vers_utf8(seul), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // 0x10000 + (0x3D << 10) + 0xBE = U+1F4BE, four bytes in UTF-8.
    const std::u16string paire{char16_t(0xD83D), char16_t(0xDCBE)};
    EXPECT_EQ(utf16_vers_utf8(paire), "\xF0\x9F\x92\xBE");
}
