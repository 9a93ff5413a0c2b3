/*
 * Compares two maps of folder sizes and returns the folders that grew by at least a threshold,
 * largest growth first. comparer_releves first collects the candidates, then asks for each one
 * whether a single folder below it accounts for most of its growth, and drops it if so. To avoid
 * comparing every pair, it sorts the lower-cased paths, so that everything below a folder is one
 * contiguous run, and reads the largest growth of that run from a precomputed table. Nothing is
 * kept between calls.
 */
#include "analyse/croissance.hpp"

#include <algorithm>

#include "commun/casse.hpp"

namespace tolvex {
namespace {

// A sub-folder whose growth reaches this share of its parent's hides the parent.
constexpr double part_attribuee = 0.7;

// Both paths must already be lower-cased. The backslash check keeps "c:\ab" from counting as below
// "c:\a", and a path is never below itself.
bool sous_chemin_minuscule(const std::string& enfant, const std::string& parent) {
    if (!parent.empty() && parent.back() == '\\')
        return enfant.size() > parent.size() && enfant.compare(0, parent.size(), parent) == 0;
    return enfant.size() > parent.size() && enfant.compare(0, parent.size(), parent) == 0 &&
           enfant[parent.size()] == '\\';
}

// The subtraction is unsigned, so maintenant must not be less than avant; comparer_releves only
// builds rows that grew.
std::uint64_t hausse(const Hausse& h) { return h.maintenant - h.avant; }

}  // namespace

bool est_sous_chemin(std::string_view enfant, std::string_view parent) {
    return sous_chemin_minuscule(minuscules(enfant), minuscules(parent));
}

// Flags pair with rows by index; rows past the end of garder are dropped.
std::vector<Hausse> filtrer_hausses(const std::vector<Hausse>& hausses, const std::vector<bool>& garder) {
    std::vector<Hausse> gardees;
    for (std::size_t i = 0; i < hausses.size() && i < garder.size(); ++i)
        if (garder[i]) gardees.push_back(hausses[i]);
    return gardees;
}

std::vector<Hausse> comparer_releves(const CarteTailles& avant, const CarteTailles& maintenant, std::uint64_t seuil) {
    std::vector<Hausse> candidates;
    for (const auto& [chemin, n] : maintenant) {
        const auto trouve = avant.find(chemin);
        const std::uint64_t b = trouve != avant.end() ? trouve->second : 0;
        if (n <= b) continue;  // also drops a new folder of 0 bytes
        if (n - b < seuil) continue;
        candidates.push_back(Hausse{chemin, b, n});
    }

    // The rows below a parent form one run of the rows sorted by lower-cased
    // path; the largest growth of a run comes from a table of maxima over
    // runs of 2^k rows.
    const std::size_t n = candidates.size();
    std::vector<std::string> bas;
    bas.reserve(n);
    for (const auto& h : candidates) bas.push_back(minuscules(h.chemin));
    std::vector<std::size_t> tries(n);
    for (std::size_t i = 0; i < n; ++i) tries[i] = i;
    // Indices are sorted rather than rows, so garder can still be indexed like candidates.
    std::sort(tries.begin(), tries.end(), [&](std::size_t a, std::size_t b) { return bas[a] < bas[b]; });
    std::vector<std::vector<std::uint64_t>> maxima(1);
    maxima[0].reserve(n);
    for (std::size_t i : tries) maxima[0].push_back(hausse(candidates[i]));
    // Level k holds one maximum per start row, each built from two halves of level k - 1. With n =
    // 5 the levels have 5, 4 and 2 entries.
    for (std::size_t k = 1; (std::size_t{1} << k) <= n; ++k) {
        const std::vector<std::uint64_t>& avant_k = maxima[k - 1];
        std::vector<std::uint64_t> niveau(n - (std::size_t{1} << k) + 1);
        for (std::size_t i = 0; i < niveau.size(); ++i)
            niveau[i] = std::max(avant_k[i], avant_k[i + (std::size_t{1} << (k - 1))]);
        maxima.push_back(std::move(niveau));
    }
    const auto position = [&](std::string_view chemin, bool apres_egaux) {
        return static_cast<std::size_t>(
            std::partition_point(tries.begin(), tries.end(),
                                 [&](std::size_t i) {
                                     return apres_egaux ? std::string_view(bas[i]) <= chemin
                                                        : std::string_view(bas[i]) < chemin;
                                 }) -
            tries.begin());
    };

    std::vector<bool> garder(n, true);
    for (std::size_t j = 0; j < n; ++j) {
        // Strictly below bas[j]: beginning with it when it ends with a
        // backslash (a drive root), otherwise with it and one backslash.
        const std::string& parent = bas[j];
        const bool racine = !parent.empty() && parent.back() == '\\';
        const std::string debut = racine ? parent : parent + '\\';
        std::string fin = debut;
        // The character after the backslash closes the run: for "c:\a" it goes from "c:\a\" up to,
        // not including, "c:\a]". A root's own row equals debut, so it is skipped by starting
        // after equals.
        fin.back() = '\\' + 1;
        const std::size_t de = position(debut, racine), a = position(fin, false);
        if (de >= a) continue;
        std::size_t k = 0;
        while ((std::size_t{2} << k) <= a - de) ++k;
        // Two runs of 2^k rows, overlapping if need be, cover the whole range: for de = 2 and a =
        // 7, k is 2 and they cover rows 2 to 5 and 3 to 6.
        const std::uint64_t plus_grande = std::max(maxima[k][de], maxima[k][a - (std::size_t{1} << k)]);
        // A parent that grew by 10 GB is hidden by a sub-folder that grew by 8, but stays when its
        // largest one grew by 5.
        if (static_cast<double>(plus_grande) >= part_attribuee * static_cast<double>(hausse(candidates[j])))
            garder[j] = false;
    }

    std::vector<Hausse> lignes = filtrer_hausses(candidates, garder);
    std::stable_sort(lignes.begin(), lignes.end(), [](const Hausse& a, const Hausse& b) { return hausse(a) > hausse(b); });
    return lignes;
}

}  // namespace tolvex
