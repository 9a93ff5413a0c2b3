#pragma once
// What grew between two readings: the folders that grew by at least a
// threshold, without the ancestors whose growth one sub-folder explains.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tolvex {

struct Hausse {
    std::string chemin;
    std::uint64_t avant = 0;
    std::uint64_t maintenant = 0;
    bool operator==(const Hausse&) const = default;
};

using CarteTailles = std::map<std::string, std::uint64_t>;

std::vector<Hausse> comparer_releves(const CarteTailles& avant, const CarteTailles& maintenant, std::uint64_t seuil);
std::vector<Hausse> filtrer_hausses(const std::vector<Hausse>& hausses, const std::vector<bool>& garder);
bool est_sous_chemin(std::string_view enfant, std::string_view parent);

}  // namespace tolvex
