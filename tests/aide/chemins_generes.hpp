#pragma once
// Paths for the property tests of the path helpers: a start, then pieces
// that those helpers treat apart (separators of both kinds, "." and "..",
// names ending in dots or blanks, colons, question marks, letters whose
// case folds oddly). A seed gives the same paths on every platform.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tolvex::test {

inline constexpr std::string_view morceaux_de_chemin[] = {
    "\\", "\\", "\\", "/", "..", "..", ".", "...", "a", "B", "x.", "y ", " ", "c:", "C:", "?", "??",
    "UNC", "srv", "Σ", "xΣ", "\u212A:", "İ", "é",
};

class CheminsGeneres {
public:
    explicit CheminsGeneres(std::uint64_t graine) : etat_(graine) {}

    // One of debuts, then up to longueur_max pieces.
    std::string suivant(std::span<const std::string_view> debuts, std::size_t longueur_max = 10) {
        std::string s(debuts[tirer(debuts.size())]);
        const std::size_t n = tirer(longueur_max + 1);
        for (std::size_t i = 0; i < n; ++i) s += morceaux_de_chemin[tirer(std::size(morceaux_de_chemin))];
        return s;
    }

    std::size_t tirer(std::size_t n) { return static_cast<std::size_t>(splitmix() % n); }

private:
    // SplitMix64: small, and the same sequence everywhere.
    std::uint64_t splitmix() {
        std::uint64_t z = (etat_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t etat_;
};

}  // namespace tolvex::test
