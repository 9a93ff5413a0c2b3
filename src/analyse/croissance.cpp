#include "analyse/croissance.hpp"

#include <algorithm>

#include "commun/casse.hpp"

namespace tolvex {
namespace {

// A sub-folder whose growth reaches this share of its parent's hides the parent.
constexpr double part_attribuee = 0.7;

bool sous_chemin_minuscule(const std::string& enfant, const std::string& parent) {
    if (!parent.empty() && parent.back() == '\\')
        return enfant.size() > parent.size() && enfant.compare(0, parent.size(), parent) == 0;
    return enfant.size() > parent.size() && enfant.compare(0, parent.size(), parent) == 0 &&
           enfant[parent.size()] == '\\';
}

std::uint64_t hausse(const Hausse& h) { return h.maintenant - h.avant; }

}  // namespace

bool est_sous_chemin(std::string_view enfant, std::string_view parent) {
    return sous_chemin_minuscule(minuscules(enfant), minuscules(parent));
}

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

    std::vector<std::string> bas;
    bas.reserve(candidates.size());
    for (const auto& h : candidates) bas.push_back(minuscules(h.chemin));
    std::vector<bool> garder(candidates.size(), true);
    for (std::size_t j = 0; j < candidates.size(); ++j) {
        const double limite = part_attribuee * static_cast<double>(hausse(candidates[j]));
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            if (sous_chemin_minuscule(bas[k], bas[j]) && static_cast<double>(hausse(candidates[k])) >= limite) {
                garder[j] = false;
                break;
            }
        }
    }

    std::vector<Hausse> lignes = filtrer_hausses(candidates, garder);
    std::stable_sort(lignes.begin(), lignes.end(), [](const Hausse& a, const Hausse& b) { return hausse(a) > hausse(b); });
    return lignes;
}

}  // namespace tolvex
