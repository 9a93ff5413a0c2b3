/*
 * Compares two readings of folder sizes and expects back the folders that grew enough, largest
 * growth first. A reading maps a path to its bytes; comparer_releves takes the earlier one, the
 * later one and a threshold in bytes. The last two tests take the helpers alone: the test for one
 * path lying below another, and the filter by flags.
 */
#include <gtest/gtest.h>

#include "analyse/croissance.hpp"

using namespace tolvex;

namespace {

constexpr std::uint64_t Gio = 1ull << 30;
constexpr std::uint64_t Mio = 1ull << 20;

}  // namespace

TEST(Croissance, SeuilInclusif) {
    const CarteTailles avant{{"C:\\A", 5 * Gio}};
    // The growth here is 1 GiB less one byte, so there is no line; one byte more reaches the
    // threshold and gives one.
    EXPECT_TRUE(comparer_releves(avant, {{"C:\\A", 6 * Gio - 1}}, Gio).empty());
    EXPECT_EQ(comparer_releves(avant, {{"C:\\A", 6 * Gio}}, Gio), (std::vector<Hausse>{{"C:\\A", 5 * Gio, 6 * Gio}}));
}

TEST(Croissance, DossiersNouveauxDisparusEtRetrecis) {
    const CarteTailles avant{{"C:\\Parti", 3 * Gio}, {"C:\\Petit", 4 * Gio}};
    // Nouveau has no earlier size and counts from 0. Petit shrank: sizes are unsigned, so
    // subtracting without comparing first would wrap to a huge growth.
    const CarteTailles maintenant{{"C:\\Nouveau", 1536 * Mio}, {"C:\\Petit", 2 * Gio}, {"C:\\Vide", 0}};
    EXPECT_EQ(comparer_releves(avant, maintenant, Gio), (std::vector<Hausse>{{"C:\\Nouveau", 0, 1536 * Mio}}));
}

TEST(Croissance, AttributionAuxSousDossiers) {
    struct Cas {
        const char* nom;
        CarteTailles maintenant;
        std::vector<std::string> attendus;
    };
    // A folder is hidden once a single folder below it has 70 % of its growth: 7 of 10 GiB is
    // enough, one byte less is not.
    const Cas cas[] = {
        {"chain", {{"C:\\", 10 * Gio}, {"C:\\Data", 8 * Gio}, {"C:\\Data\\Big", 7 * Gio + Gio / 2}}, {"C:\\Data\\Big"}},
        {"equality hides", {{"C:\\X", 10 * Gio}, {"C:\\X\\Y", 7 * Gio}}, {"C:\\X\\Y"}},
        {"just under", {{"C:\\X", 10 * Gio}, {"C:\\X\\Y", 7 * Gio - 1}}, {"C:\\X", "C:\\X\\Y"}},
        {"hidden child still hides",
         {{"C:\\A", 10 * Gio}, {"C:\\A\\B", 9 * Gio}, {"C:\\A\\B\\C", 8 * Gio + Gio / 2}},
         {"C:\\A\\B\\C"}},
        {"case folds for parents", {{"C:\\USERS", 10 * Gio}, {"C:\\Users\\Compte", 9 * Gio}}, {"C:\\Users\\Compte"}},
        {"prefix is no parent", {{"C:\\Users", 10 * Gio}, {"C:\\UsersOld", 9 * Gio}}, {"C:\\Users", "C:\\UsersOld"}},
        {"equal growth in path order", {{"C:\\b", 2 * Gio}, {"C:\\a", 2 * Gio}, {"C:\\c", 3 * Gio}},
         {"C:\\c", "C:\\a", "C:\\b"}},
    };
    for (const auto& c : cas) {
        std::vector<std::string> chemins;
        for (const auto& h : comparer_releves({}, c.maintenant, Gio)) chemins.push_back(h.chemin);
        EXPECT_EQ(chemins, c.attendus) << c.nom;
    }
}

TEST(Croissance, ClesExactesALaComparaison) {
    const CarteTailles avant{{"C:\\Users\\Compte\\Videos", 5 * Gio}};
    // Unlike the parent test, the lookup in the earlier reading respects case, so the whole 5 GiB
    // counts as growth.
    const auto lignes = comparer_releves(avant, {{"C:\\Users\\Compte\\videos", 5 * Gio}}, Gio);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].avant, 0u);
}

TEST(Croissance, SousChemin) {
    struct Cas {
        const char* enfant;
        const char* parent;
        bool attendu;
    };
    // A path is not below itself, and the parent's name must end at a backslash.
    const Cas cas[] = {
        {"C:\\Users\\Compte\\AppData", "c:\\users", true},
        {"C:\\Users\\Compte\\AppData", "C:\\", true},
        {"C:\\", "C:\\", false},
        {"C:\\UsersOld", "C:\\Users", false},
        {"C:\\Users", "C:\\Users", false},
        {"C:\\ÉTÉ\\x", "c:\\été", true},
        {"C:\\Users", "", false},
    };
    for (const auto& c : cas) EXPECT_EQ(est_sous_chemin(c.enfant, c.parent), c.attendu) << c.enfant << " / " << c.parent;
}

TEST(Croissance, FiltrerGardeLOrdre) {
    const std::vector<Hausse> h{{"a", 0, 1}, {"b", 0, 2}, {"c", 0, 3}};
    EXPECT_EQ(filtrer_hausses(h, {true, false, true}), (std::vector<Hausse>{{"a", 0, 1}, {"c", 0, 3}}));
}
