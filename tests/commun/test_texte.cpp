#include <gtest/gtest.h>

#include "commun/texte.hpp"

using namespace tolvex;

TEST(Texte, RemplacerTout) {
    struct Cas {
        std::string texte, motif, par, attendu;
    };
    const Cas cas[] = {
        {"{l} et {l}", "{l}", "C:", "C: et C:"},
        {"aaaa", "aa", "a", "aa"},              // no overlap, left to right
        {"%x%", "%x%", "%x%%x%", "%x%%x%"},      // what is put in is not searched again
        {"abc", "", "z", "abc"},                 // an empty motif changes nothing
        {"abc", "d", "z", "abc"},
        {"", "a", "z", ""},
        {"C:\\Users\\Zoé\\x", "Zoé", "Pimo", "C:\\Users\\Pimo\\x"},
    };
    for (const Cas& c : cas) {
        std::string t = c.texte;
        remplacer_tout(t, c.motif, c.par);
        EXPECT_EQ(t, c.attendu) << c.texte << " / " << c.motif;
    }
}
