// The normalised form under which a full wipe is judged: a table of
// spellings, then generated paths for the two rules every form keeps.
#include <gtest/gtest.h>

#include <string_view>

#include "aide/chemins_generes.hpp"
#include "menage/actions.hpp"

namespace tolvex {
namespace {

TEST(Normalisation, Graphies) {
    struct Cas {
        const char* chemin;
        const char* attendu;
    } const cas[] = {
        {"C:\\Windows", "c:\\windows"},
        {"C:/Windows/", "c:\\windows"},
        {"C:\\", "c:"},
        {"C:", "c:"},
        {"C:\\Windows. \\x", "c:\\windows\\x"},
        {"\\\\?\\C:\\Windows\\System32\\..", "c:\\windows"},
        {"\\??\\C:\\x", "c:\\x"},
        {"\\\\.\\C:\\Windows\\..\\..", "c:"},
        // A drive-relative path stays on its drive.
        {"c:x", "c:\\x"},
        {"C:..", "c:"},
        {"C:..\\x", "c:\\x"},
        {"C:\\..\\..\\x", "c:\\x"},
        // A relative name holding a colon is not read as a drive later.
        {".\\c:x", ".\\c:x"},
        {"a\\..\\c:x", ".\\c:x"},
        {"\u212A:\\x", "k:\\x"},  // the Kelvin sign lower-cases to k
        // ".." stops at a share's root.
        {"\\\\srv\\share\\..", "\\\\srv\\share"},
        {"\\\\srv\\share\\a\\..\\..\\b", "\\\\srv\\share\\b"},
        {"\\\\?\\UNC\\Srv\\Share\\..", "\\\\srv\\share"},
        {"\\\\.\\UNC\\srv\\share\\x", "\\\\srv\\share\\x"},
        // Device paths that are no drive keep their prefix, and a form that
        // would read as a prefix keeps a spelling that does not.
        {"\\\\?\\Volume{AB}\\x\\..\\..", "\\\\?\\volume{ab}"},
        {"\\\\?\\\\??\\x", "\\\\?\\\\??\\x"},
        {"\\.\\??\\c:\\x", "\\.\\??\\c:\\x"},
        {"\\a\\..\\??\\x", "\\.\\??\\x"},
        {"\\\\?\\UNC\\.\\share", "\\\\?\\unc\\.\\share"},
        {"\\\\?\\UNC\\?\\share\\x", "\\\\?\\unc\\?\\share\\x"},
        {"xΣ\\..\\yΣ", "yς"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(normaliser(c.chemin), c.attendu) << c.chemin;
        EXPECT_EQ(normaliser(c.attendu), c.attendu) << c.chemin;
    }
}

TEST(Normalisation, DeuxFoisCommeUne) {
    static constexpr std::string_view debuts[] = {
        "",      "\\",         "\\\\",       "\\\\?\\",  "\\\\.\\", "\\??\\", "\\\\?\\UNC\\", "\\??\\UNC\\",
        "C:",    "C:\\",       "c:/",        "\\\\?\\C:", ".\\",    "..",     "\\\\srv\\share", "\\\\.\\UNC\\",
    };
    test::CheminsGeneres g(2027);
    for (int i = 0; i < 50'000; ++i) {
        const std::string p = g.suivant(debuts);
        const std::string une = normaliser(p);
        ASSERT_EQ(normaliser(une), une) << p;
    }
}

TEST(Normalisation, PointPointResteSousLaRacine) {
    struct Racine {
        std::string_view debut;
        std::string_view forme;
    };
    static constexpr Racine racines[] = {
        {"C:\\", "c:"},          {"C:", "c:"},
        {"c:/", "c:"},           {"\\\\?\\C:\\", "c:"},
        {"\\\\.\\c:\\", "c:"},   {"\\??\\C:\\", "c:"},
        {"\\\\srv\\share\\", "\\\\srv\\share"},
        {"\\\\?\\UNC\\srv\\share\\", "\\\\srv\\share"},
        {"\\\\.\\UNC\\SRV\\Share\\", "\\\\srv\\share"},
        {"\\??\\UNC\\srv\\share\\", "\\\\srv\\share"},
    };
    test::CheminsGeneres g(1601);
    for (int i = 0; i < 50'000; ++i) {
        const Racine& r = racines[g.tirer(std::size(racines))];
        const std::string_view debut[] = {r.debut};
        const std::string p = g.suivant(debut, 12);
        const std::string n = normaliser(p);
        ASSERT_TRUE(n == r.forme || (n.starts_with(r.forme) && n[r.forme.size()] == '\\')) << p << " -> " << n;
    }
}

}  // namespace
}  // namespace tolvex
