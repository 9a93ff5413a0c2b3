#pragma once
// Queries over a finished size tree. None touches the disk; none locks:
// callers hold the lock of the shared analysis map.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/scanner.hpp"

namespace tolvex {

// A folder found in the tree, valid while the tree is unchanged.
struct CheminNoeud {
    std::string chemin;
    const Noeud* noeud = nullptr;
};

// Same name ignoring case (full Unicode lower-casing, ASCII first).
bool meme_nom(std::string_view a, std::string_view b);

// The components of chemin below the root named racine (C:\ counts as C:),
// or nullopt when chemin does not lie under it. Empty: the root itself.
std::optional<std::vector<std::string_view>> decouper_chemin(std::string_view racine, std::string_view chemin);

const Noeud* trouver_noeud(const Noeud& arbre, std::string_view chemin);

// '*' stands for any run of characters; case is ignored.
bool comparer_motif(std::string_view motif, std::string_view nom);

// Every folder matching a path whose components may hold '*', spelled with
// the tree's names, in the tree's order.
std::vector<CheminNoeud> resoudre_motif(const Noeud& arbre, std::string_view motif);

// Folders named target holding CACHEDIR.TAG, one to five levels below
// chemin, not looked for inside one another.
std::vector<CheminNoeud> trouver_cibles_rust(const Noeud& arbre, std::string_view chemin);

// The node at chemin and every folder of at least taille_min below it, down
// to profondeur levels, whose ancestors are all as large.
void lister_tailles(const Noeud& noeud, const std::string& chemin, unsigned profondeur, std::uint64_t taille_min,
                    std::map<std::string, std::uint64_t>& table);

// Puts a freshly walked node in place of the one at chemin (keeping its
// name) and carries the changes of size and counts up to the root. False,
// with the tree unchanged, for the root itself or a path not in the tree.
bool remplacer_sous_arbre(Noeud& arbre, std::string_view chemin, Noeud nouveau);

// After a graft of the re-walk of dossier: drops from liste the files under
// dossier that the re-walk's own list (trouves) no longer holds. Paths are
// compared ignoring case; files elsewhere stay as they are.
void retirer_gros_fichiers_disparus(std::vector<GrosFichier>& liste, std::string_view dossier,
                                    const std::vector<GrosFichier>& trouves);

// The first (largest) entries, at most limite, whose lower-cased path
// begins with prefixe (already lower case).
std::vector<const GrosFichier*> gros_fichiers_sous(const std::vector<GrosFichier>& gros_fichiers,
                                                   std::string_view prefixe, std::size_t limite);

}  // namespace tolvex
