#pragma once
// The drive walker: one folder and everything below it turned into a tree of
// folder sizes, walked in parallel on the oneTBB pool.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "commun/date.hpp"

namespace tolvex {

// Files from this size on are listed in Analyse::gros_fichiers.
inline constexpr std::uint64_t taille_gros_fichier = 268'435'456;  // 256 MiB

struct Noeud {
    std::string nom;              // the root: the walked path as given (C:\)
    std::vector<Noeud> enfants;   // ordre_enfants: largest first, then by name
    std::uint64_t octets = 0;     // logical sizes of every file here and below
    std::uint64_t fichiers = 0;   // files here and below
    std::uint64_t dossiers = 0;   // folders below, at every depth
    bool cachedir = false;        // holds a file named CACHEDIR.TAG (ASCII case)
    bool illisible = false;       // could not be opened or listed

    bool operator==(const Noeud&) const = default;
};

// The counters of the running walk, read by the top bar; arret cancels it.
struct Progression {
    std::atomic<std::uint64_t> fichiers{0};
    std::atomic<std::uint64_t> octets{0};
    std::atomic<std::uint64_t> illisibles{0};
    std::atomic<bool> arret{false};
};

struct GrosFichier {
    std::string chemin;  // folder path as walked, a backslash, the name
    std::uint64_t taille = 0;

    bool operator==(const GrosFichier&) const = default;
};

// Largest first; equal sizes by name, ASCII case folded first, then byte for
// byte, so that one tree always gives one order, whatever the listing order
// or the order the walk's tasks end in.
bool ordre_enfants(const Noeud& a, const Noeud& b);
// Largest first; equal sizes by path, as for the names.
bool ordre_gros_fichiers(const GrosFichier& a, const GrosFichier& b);

// The big-file list shared by every task of one walk.
struct ListeGros {
    std::mutex verrou;
    std::vector<GrosFichier> fichiers;
};

struct Analyse {
    Noeud arbre;
    std::vector<GrosFichier> gros_fichiers;  // ordre_gros_fichiers
    std::chrono::nanoseconds duree{0};       // walk and sort of the big files
    DateLocale date;                         // end of the walk, local offset
    std::uint64_t illisibles = 0;
    // Every code point beyond ASCII of the tree's names and the big files'
    // paths, ascending: the characters the window must be able to draw.
    std::vector<char32_t> caracteres;
};

// The code points beyond ASCII that the names below noeud and the paths of
// gros_fichiers use, ascending.
std::vector<char32_t> caracteres_des_noms(const Noeud& noeud, const std::vector<GrosFichier>& gros_fichiers);

// Never fails: folders it cannot read are marked and counted. Adds to the
// counters, never resets them.
Analyse scanner_lecteur(std::string_view racine, Progression& progression);

// One folder: chemin is its full path (without the long-path prefix), nom the
// name its node takes.
Noeud parcourir_dossier(std::string_view chemin, std::string_view nom, Progression& progression,
                        ListeGros& gros);

}  // namespace tolvex
