#pragma once
// The Overview tab without a GUI: the summary line, one row per culprit
// status with its cells, and the clean-up plan a row's button builds.
// Texts are not masked here; the drawing code does it where the tab says.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analyse/evaluation.hpp"
#include "analyse/nettoyage.hpp"
#include "donnees/enregistrements.hpp"
#include "theme/palette.hpp"

namespace tolvex {

// nom_en (note_en) in English when not empty, else nom (note).
std::string nom_affiche(const Coupable& coupable, bool en_anglais);
std::string note_affichee(const Coupable& coupable, bool en_anglais);

struct Pastille {
    std::string texte;
    theme::Couleur fond;
    theme::Couleur encre;
    bool operator==(const Pastille&) const = default;
};

Pastille pastille_etat(Etat etat, bool en_anglais);

struct VueResume {
    Pastille tag;
    std::string phrase;
};

// The culprits to clean and the sum of their net sizes.
VueResume vue_resume(const std::vector<EtatCoupable>& etats, bool en_anglais);

// Culprit, Size, Change, Threshold, Status, and an empty sixth.
std::vector<std::string> entetes_bilan(bool en_anglais);

struct LigneBilan {
    std::string nom;          // display name
    std::string chemin;       // resolved path
    std::string note;         // display note, the card's hover text
    std::string taille;       // net size, size, or "-"
    bool net = false;         // the size is the net size: "net" follows, with bulle_taille on hover
    std::string bulle_taille;
    std::string ecart;        // empty when there is nothing to compare with
    std::string seuil;        // "-" for a false lead
    Pastille etat;
    bool nettoyer = false;    // the "Nettoyer…" button
    bool nettoyer_principal = false;
    bool explorer = false;    // the "Explorer" link
};

LigneBilan vue_ligne_bilan(const EtatCoupable& etat, const std::vector<Releve>& releves,
                           std::size_t index_comparaison, bool en_anglais);
std::vector<LigneBilan> vue_lignes_bilan(const std::vector<EtatCoupable>& etats, const std::vector<Releve>& releves,
                                         std::size_t index_comparaison, bool en_anglais);

std::string texte_bouton_nettoyer(bool en_anglais);

// Ticked for a path under c:\windows (a plain prefix of the lower-cased
// path, so C:\WindowsApps counts), or a Dism or CacheLivraison action.
bool cocher_point_restauration(std::string_view chemin, const Action& action);
PlanMenage construire_plan(const EtatCoupable& etat, bool en_anglais);

}  // namespace tolvex
