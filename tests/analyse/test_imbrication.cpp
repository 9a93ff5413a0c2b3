// The netting of nested culprits and the growth attribution find nested
// paths in sorted order; here they are held against the rules written out
// plainly (every path against every other), on tricky cases and on random
// lists over a small alphabet that makes near-prefixes likely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "analyse/croissance.hpp"
#include "analyse/evaluation.hpp"
#include "commun/casse.hpp"

using namespace tolvex;

namespace {

constexpr std::uint64_t Gio = 1ull << 30;

// Compares bytes, and equal strings pass too. Callers end debut with a backslash, without which
// c:\ab would count as below c:\a.
bool commence_par(const std::string& texte, const std::string& debut) {
    return texte.size() >= debut.size() && texte.compare(0, debut.size(), debut) == 0;
}

// The netting rule, every found status against every other.
void compenser_reference(std::vector<EtatCoupable>& etats) {
    // etat serves as identity, so that a status is never set against itself even when another has
    // the same path. It points into the caller's vector, which must not grow while this list is in
    // use.
    struct Trouve {
        std::string chemin;
        std::uint64_t taille;
        const EtatCoupable* etat;
    };
    std::vector<Trouve> l;
    for (const auto& e : etats)
        if (e.taille != 0) l.push_back({minuscules(e.chemin), e.taille, &e});
    // Reads taille and writes only taille_nette and exclus, so the order in which statuses are
    // handled cannot change the result.
    for (auto& e : etats) {
        if (e.taille == 0) continue;
        std::string prefixe = minuscules(e.chemin);
        while (!prefixe.empty() && prefixe.back() == '\\') prefixe.pop_back();
        prefixe.push_back('\\');
        std::vector<std::size_t> dessous;  // strictly below: never the status itself
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].etat != &e && commence_par(l[i].chemin, prefixe)) dessous.push_back(i);
        std::uint64_t somme = 0;
        e.exclus.clear();
        for (std::size_t i : dessous) {
            bool exterieur = true;
            for (std::size_t j : dessous)
                if (j != i && commence_par(l[i].chemin, l[j].chemin + "\\")) exterieur = false;
            if (!exterieur) continue;
            somme += l[i].taille;
            e.exclus.push_back(l[i].chemin);
        }
        // The sizes need not agree with each other: 1 GiB holding 2 + 1 GiB would wrap below zero,
        // so the net size stops at 0.
        e.taille_nette = somme > e.taille ? 0 : e.taille - somme;
    }
}

// The attribution rule, every candidate against every other.
std::vector<Hausse> comparer_reference(const CarteTailles& avant, const CarteTailles& maintenant,
                                       std::uint64_t seuil) {
    std::vector<Hausse> candidates;
    for (const auto& [chemin, n] : maintenant) {
        const auto t = avant.find(chemin);
        const std::uint64_t b = t != avant.end() ? t->second : 0;
        // n > b comes first because the subtraction is unsigned; a folder that shrank would
        // otherwise pass with a huge growth.
        if (n > b && n - b >= seuil) candidates.push_back({chemin, b, n});
    }
    const auto hausse = [](const Hausse& h) { return h.maintenant - h.avant; };
    std::vector<bool> garder(candidates.size(), true);
    // Flags are only set here and nothing is removed until both loops end, so a hidden candidate
    // can still hide those above it. A path is never below itself, so j equal to k needs no check.
    for (std::size_t j = 0; j < candidates.size(); ++j)
        for (std::size_t k = 0; k < candidates.size(); ++k)
            if (est_sous_chemin(candidates[k].chemin, candidates[j].chemin) &&
                static_cast<double>(hausse(candidates[k])) >= 0.7 * static_cast<double>(hausse(candidates[j])))
                garder[j] = false;
    std::vector<Hausse> lignes = filtrer_hausses(candidates, garder);
    // Candidates arrive in the map's order, and the stable sort keeps that order between equal
    // growths.
    std::stable_sort(lignes.begin(), lignes.end(), [&](const Hausse& a, const Hausse& b) { return hausse(a) > hausse(b); });
    return lignes;
}

// Builds statuses as they stand before netting: the net size starts as the full size, which is
// what a status that nothing is taken from must keep. Size 0 means Absent.
std::vector<EtatCoupable> etats(const std::vector<std::pair<std::string, std::uint64_t>>& chemins) {
    std::vector<EtatCoupable> liste;
    for (const auto& [chemin, taille] : chemins) {
        EtatCoupable e;
        e.coupable.nom = chemin;
        e.chemin = chemin;
        e.taille = e.taille_nette = taille;
        e.etat = taille ? Etat::Ok : Etat::Absent;
        liste.push_back(e);
    }
    return liste;
}

// The two values that netting computes, so that comparisons leave out the rest of a status.
// PrintTo is the hook GoogleTest calls to print a value when an expectation fails.
struct Net {
    std::uint64_t taille_nette;
    std::vector<std::string> exclus;
    bool operator==(const Net&) const = default;
    friend void PrintTo(const Net& n, std::ostream* os) {
        *os << n.taille_nette << " less";
        for (const auto& e : n.exclus) *os << " " << e;
    }
};

std::vector<Net> nets(const std::vector<EtatCoupable>& liste) {
    std::vector<Net> n;
    for (const auto& e : liste) n.push_back({e.taille_nette, e.exclus});
    return n;
}

// Both functions change their list in place, so each gets its own, built from the same pairs.
// Results are compared by position, which also checks that netting does not reorder the statuses.
void verifier_compensation(const std::vector<std::pair<std::string, std::uint64_t>>& chemins, const char* quoi) {
    std::vector<EtatCoupable> attendu = etats(chemins);
    compenser_reference(attendu);
    std::vector<EtatCoupable> obtenu = etats(chemins);
    compenser_imbriques(obtenu);
    EXPECT_EQ(nets(obtenu), nets(attendu)) << quoi;
}

// Paths over an alphabet of near-prefixes: "a", "A", "ab", "a!" and "é"
// with backslashes, so that case folding, "a" against "ab" or "a!" (which
// sorts between "a" and "a\") and nesting all come up.
std::string chemin_au_hasard(std::mt19937& gen) {
    // The escapes are the UTF-8 bytes of é and É, two spellings that must fold to one. The range
    // of piece below has to follow the length of this table.
    static const char* const pieces[] = {"a", "A", "ab", "a!", "\xC3\xA9", "\xC3\x89", "b"};
    std::uniform_int_distribution<int> profondeur(0, 4), piece(0, 6), barres(0, 9);
    std::string c = "C:";
    // gen is taken by reference and moves on with each draw; a copy would give the same path at
    // every call.
    const int n = profondeur(gen);
    for (int i = 0; i < n; ++i) {
        c += '\\';
        if (barres(gen) == 0) c += '\\';  // a doubled backslash now and then
        c += pieces[piece(gen)];
    }
    if (n == 0 || barres(gen) == 0) c += '\\';  // the root, or a trailing backslash
    return c;
}

}  // namespace

TEST(Imbrication, CompensationSurDesCasDelicats) {
    struct Cas {
        const char* quoi;
        std::vector<std::pair<std::string, std::uint64_t>> chemins;
    };
    const Cas cas[] = {
        {"a nested chain, outermost only", {{"C:\\x", 10 * Gio}, {"C:\\x\\y", 4 * Gio}, {"C:\\x\\y\\z", Gio}}},
        {"case differences", {{"C:\\X", 10 * Gio}, {"c:\\x\\Y", 4 * Gio}, {"C:\\X\\y\\Z", Gio}}},
        {"C:\\a against C:\\ab and C:\\a!",
         {{"C:\\a", 9 * Gio}, {"C:\\ab", 3 * Gio}, {"C:\\a!", 2 * Gio}, {"C:\\a\\b", Gio}, {"C:\\a!\\b", Gio}}},
        {"a sibling sorting between a folder and its children",
         {{"C:\\a", 9 * Gio}, {"C:\\a\\b", 4 * Gio}, {"C:\\a\\b!", 2 * Gio}, {"C:\\a\\b\\c", Gio}, {"C:\\a\\b!\\c", 1}}},
        {"equal paths in two spellings", {{"C:\\p", 5 * Gio}, {"C:\\P", 4 * Gio}, {"C:\\p\\q", Gio}}},
        {"statuses of size 0 take no part", {{"C:\\x", 5 * Gio}, {"C:\\x\\y", 0}, {"C:\\x\\y\\z", Gio}}},
        {"trailing backslashes", {{"C:\\x\\", 5 * Gio}, {"C:\\x", 4 * Gio}, {"C:\\x\\y\\", Gio}, {"C:\\x\\y\\z", 1}}},
        {"the drive root", {{"C:\\", 100 * Gio}, {"C:\\x", 5 * Gio}, {"C:\\x\\y", Gio}, {"C:\\z", 2 * Gio}}},
        {"a doubled backslash", {{"C:\\a", 5 * Gio}, {"C:\\a\\\\b", Gio}, {"C:\\a\\", 2 * Gio}}},
        {"more below than the folder holds", {{"C:\\x", Gio}, {"C:\\x\\y", 2 * Gio}, {"C:\\x\\z", Gio}}},
        {"non-ASCII case", {{"C:\\Été", 5 * Gio}, {"c:\\ÉTÉ\\x", Gio}, {"C:\\été\\x\\y", 1}}},
        {"list order kept in the excluded paths", {{"C:\\x", 9 * Gio}, {"C:\\x\\c", 1}, {"C:\\x\\a", 2}, {"C:\\x\\b", 3}}},
    };
    for (const Cas& c : cas) verifier_compensation(c.chemins, c.quoi);
}

TEST(Imbrication, CompensationDesValeursAttendues) {
    // The chain of the rules: each netted only of the level just below it.
    std::vector<EtatCoupable> liste =
        etats({{"C:\\x\\y\\z", Gio}, {"C:\\x", 10 * Gio}, {"C:\\X\\Y", 4 * Gio}, {"C:\\", 20 * Gio}});
    // Checked against written numbers, not the reference, so a mistake made in both would still
    // show. 10 - 4 = 6 for C:\x, 4 - 1 = 3 for C:\X\Y and 20 - 10 = 10 for the root, listed in the
    // order given and not by depth.
    compenser_imbriques(liste);
    EXPECT_EQ(nets(liste), (std::vector<Net>{{Gio, {}},
                                             {6 * Gio, {"c:\\x\\y"}},
                                             {3 * Gio, {"c:\\x\\y\\z"}},
                                             {10 * Gio, {"c:\\x"}}}));
}

TEST(Imbrication, CompensationAuHasard) {
    // The fixed seed repeats the same lists at each run, so a failing trial number can be found
    // again. Another standard library may draw other lists, since the distributions are not fixed
    // by the standard.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> nombre(1, 25);
    // Sizes of a few bytes make both size 0 and folders smaller than their contents come up often.
    std::uniform_int_distribution<std::uint64_t> taille(0, 40);
    for (int essai = 0; essai < 400; ++essai) {
        std::vector<std::pair<std::string, std::uint64_t>> chemins;
        const int n = nombre(gen);
        for (int i = 0; i < n; ++i) chemins.emplace_back(chemin_au_hasard(gen), taille(gen));
        verifier_compensation(chemins, ("random list " + std::to_string(essai)).c_str());
    }
}

TEST(Imbrication, ComparaisonSurDesCasDelicats) {
    struct Cas {
        const char* quoi;
        CarteTailles avant, maintenant;
    };
    // In the case with an earlier reading, C:\a grows by 4 GiB and C:\a\b by 3; 3 is above 2.8, so
    // only C:\a\b stays. In the a! case, C:\a stays because its own child has just 2 of its 10
    // GiB, and the 9 GiB of C:\ab and C:\a! are not below it.
    const Cas cas[] = {
        {"a chain", {}, {{"C:\\", 10 * Gio}, {"C:\\Data", 8 * Gio}, {"C:\\Data\\Big", 7 * Gio + Gio / 2}}},
        {"equality hides", {}, {{"C:\\X", 10 * Gio}, {"C:\\X\\Y", 7 * Gio}}},
        {"just under", {}, {{"C:\\X", 10 * Gio}, {"C:\\X\\Y", 7 * Gio - 1}}},
        {"case differences", {}, {{"C:\\USERS", 10 * Gio}, {"C:\\Users\\Compte", 9 * Gio}, {"C:\\users", 3 * Gio}}},
        {"C:\\a against C:\\ab and C:\\a!",
         {},
         {{"C:\\a", 10 * Gio}, {"C:\\ab", 9 * Gio}, {"C:\\a!", 9 * Gio}, {"C:\\a!\\x", 9 * Gio}, {"C:\\a\\b", 2 * Gio}}},
        {"a far descendant hides", {}, {{"C:\\a", 10 * Gio}, {"C:\\a\\b", 2 * Gio}, {"C:\\a\\b\\c\\d", 8 * Gio}}},
        {"the root with a trailing backslash",
         {},
         {{"C:\\", 10 * Gio}, {"C:\\\\x", 8 * Gio}, {"C:\\x", 2 * Gio}, {"C:", 30 * Gio}}},
        {"an earlier reading", {{"C:\\a", 5 * Gio}, {"C:\\a\\b", 3 * Gio}}, {{"C:\\a", 9 * Gio}, {"C:\\a\\b", 6 * Gio}}},
        {"equal growths in path order", {}, {{"C:\\b", 2 * Gio}, {"C:\\a", 2 * Gio}, {"C:\\c", 3 * Gio}}},
        {"non-ASCII case", {}, {{"C:\\ÉTÉ", 10 * Gio}, {"C:\\été\\x", 8 * Gio}}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(comparer_releves(c.avant, c.maintenant, Gio), comparer_reference(c.avant, c.maintenant, Gio)) << c.quoi;
}

TEST(Imbrication, ComparaisonAuHasard) {
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> nombre(1, 30);
    std::uniform_int_distribution<std::uint64_t> taille(0, 20);
    for (int essai = 0; essai < 400; ++essai) {
        CarteTailles avant, maintenant;
        const int n = nombre(gen);
        for (int i = 0; i < n; ++i) {
            const std::string c = chemin_au_hasard(gen);
            // Sizes go up to 10 GiB in half steps, and earlier ones up to 5 GiB in quarter steps,
            // so growths fall below, on and above the 1 GiB threshold. A path drawn twice keeps
            // its last size.
            maintenant[c] = taille(gen) * Gio / 2;
            // A third of the values from 0 to 20 divide by 3, so most folders have no earlier size
            // and count as new.
            if (taille(gen) % 3 == 0) avant[c] = taille(gen) * Gio / 4;
        }
        EXPECT_EQ(comparer_releves(avant, maintenant, Gio), comparer_reference(avant, maintenant, Gio))
            << "random maps " << essai;
    }
}

TEST(Imbrication, CouvertureCommeLaRegle) {
    std::vector<EtatCoupable> liste = etats({{"C:\\Windows\\Temp", Gio},
                                             {"C:\\a", Gio},
                                             {"c:\\ÉTÉ\\x", Gio},
                                             {"C:\\Racine\\", Gio},
                                             {"C:\\absent", 0},
                                             {"", Gio}});
    liste.push_back(EtatCoupable{.chemin = "C:\\Piste", .etat = Etat::FaussePiste});
    // Built after the last push_back, so that the false lead is part of what it knows.
    const Couverture couverture(liste);
    const char* const chemins[] = {
        "C:\\Windows",     "C:\\Windows\\Temp\\x", "C:\\windows\\temp", "C:\\Windowsold", "C:\\Windows\\Tem",
        "C:\\a",           "C:\\ab",               "C:\\a!",             "C:\\A\\b",        "C:",
        "C:\\",            "C:\\été",              "C:\\été\\x\\y",      "C:\\Racine",      "C:\\Racine\\x",
        "C:\\Racine\\\\x", "C:\\absent",           "C:\\absent\\x",     "C:\\Piste\\x",   "",
        "\\",              "D:\\Windows",
    };
    // The plain function is the rule here: both must agree on odd input too, such as an empty
    // path, a lone backslash, or a drive with no status.
    for (const char* c : chemins) EXPECT_EQ(couverture.couvre(c), est_chemin_couvert(liste, c)) << c;

    std::mt19937 gen(3);
    for (int essai = 0; essai < 200; ++essai) {
        std::vector<std::pair<std::string, std::uint64_t>> chemins_etats;
        // Entries 0, 3 and 6 get size 0 and become Absent, so each list mixes paths that cover
        // with paths that must not.
        for (int i = 0; i < 8; ++i) chemins_etats.emplace_back(chemin_au_hasard(gen), i % 3 ? Gio : 0);
        const std::vector<EtatCoupable> hasard = etats(chemins_etats);
        const Couverture c(hasard);
        for (int i = 0; i < 10; ++i) {
            const std::string chemin = chemin_au_hasard(gen);
            EXPECT_EQ(c.couvre(chemin), est_chemin_couvert(hasard, chemin)) << chemin << " in random list " << essai;
        }
    }
}
