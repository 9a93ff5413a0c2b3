#pragma once
// The Explorer tab without a GUI: the folder shown for a path text, its
// breadcrumb and summary, the sub-folder rows and the big files below it.
// The view points into the tree (no copy): build and use it under the lock
// of the shared results. Texts are not masked here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analyse/evaluation.hpp"
#include "scan/scanner.hpp"

namespace tolvex {

inline constexpr std::size_t max_sous_dossiers = 300;
inline constexpr std::size_t max_gros_fichiers = 15;
inline constexpr std::uint64_t taille_min_ajout = std::uint64_t{1} << 30;
inline constexpr float largeur_barre_dossier = 140.0f;
inline constexpr float hauteur_barre_dossier = 10.0f;
inline constexpr float largeur_nom_dossier = 360.0f;

// The node of racine in the tree, or the root when racine designates none.
const Noeud& noeud_montre(const Noeud& arbre, std::string_view racine);

// The drive and one backslash for the root, otherwise racine as stored.
std::string chemin_affiche(const Noeud& arbre, const Noeud& montre, std::string_view racine,
                           std::string_view lecteur);

struct MorceauFil {
    std::string texte;   // the button's caption
    std::string chemin;  // where a click leads
    bool operator==(const MorceauFil&) const = default;
};

// The pieces of the displayed path, empty ones dropped, each with the path
// accumulated up to it (C:\ for the first).
std::vector<MorceauFil> fil_ariane(std::string_view chemin);

// "   {size} · {n} fichiers".
std::string resume_dossier(const Noeud& noeud, bool en_anglais);

enum class ActionSousDossier : std::uint8_t { Aucune, Connu, Ajouter };

struct LigneSousDossier {
    std::string chemin;
    std::string nom;        // with the unreadable mark
    bool entrer = false;    // has sub-folders: a button leading into it
    float barre = 0;        // width of the dark part of the size bar
    std::string taille;
    std::string fichiers;   // "{} fichiers"
    ActionSousDossier action = ActionSousDossier::Aucune;
    std::uint64_t octets = 0;
};

// At most max_sous_dossiers rows, in the tree's order (largest first).
std::vector<LigneSousDossier> lignes_sous_dossiers(const Noeud& montre, std::string_view chemin,
                                                   const Couverture& connus, bool en_anglais);

// The displayed path lower-cased, ending with a backslash.
std::string prefixe_gros_fichiers(std::string_view chemin);

struct LigneGrosFichier {
    std::string chemin;
    std::string taille;
    bool operator==(const LigneGrosFichier&) const = default;
};

std::vector<LigneGrosFichier> lignes_gros_fichiers(const std::vector<GrosFichier>& gros, std::string_view chemin,
                                                   bool en_anglais);

struct TextesExplorateur {
    std::string aucun_sous_dossier;
    std::string titre_gros_fichiers;
    std::string ouvrir;
    std::string connu;
    std::string ajouter;
};

TextesExplorateur textes_explorateur(bool en_anglais);

}  // namespace tolvex
