#pragma once
// Fixture trees made on the real disk for the walker tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "scan/scanner.hpp"

namespace tolvex::essai {

namespace fs = std::filesystem;

// Platform: the folder the fixtures go in (under Wine, Z:\tmp, so the
// Windows listing walks the same disk as the POSIX one).
fs::path base_fixtures();

// Platform: the stack the calling thread has, reserved, in bytes.
std::size_t pile_du_fil();

// A UTF-8 text as a native path.
fs::path natif_u8(std::string_view utf8);

class Fixture {
public:
    Fixture();
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    const fs::path& natif() const { return racine_; }
    // The Windows-style spelling of the fixture root, as the walker takes it.
    std::string chemin() const;

    // rel uses '/' and is UTF-8; parents are created.
    fs::path dossier(std::string_view rel) const;
    // A sparse file of the given logical size.
    fs::path fichier(std::string_view rel, std::uint64_t taille) const;

private:
    fs::path racine_;
};

// What a folder of a generated tree must sum to.
struct Attendu {
    std::uint64_t octets = 0;
    std::uint64_t fichiers = 0;
    std::uint64_t dossiers = 0;
    bool cachedir = false;
    bool operator==(const Attendu&) const = default;
};

// A reproducible random tree of folders and sparse files under the fixture
// root: each folder's path relative to the root ("" for the root, '\'
// between names) with its sums, and the big files (relative path, size).
struct ArbreGenere {
    std::map<std::string, Attendu> dossiers;
    std::vector<GrosFichier> gros;
};
ArbreGenere generer_arbre(const Fixture& f, std::uint64_t graine, unsigned dossiers, unsigned fichiers);

// The big files of a walk with the root path taken off, ordered by size then path.
std::vector<GrosFichier> gros_relatifs(const Analyse& a);

// The child of n named nom, or null.
const Noeud* enfant(const Noeud& n, std::string_view nom);

// The same map read from a walked tree.
std::map<std::string, Attendu> sommes_de(const Noeud& racine);

// Sums, counts and order of every node agree with its children.
::testing::AssertionResult invariants_tenus(const Noeud& n);

}  // namespace tolvex::essai
