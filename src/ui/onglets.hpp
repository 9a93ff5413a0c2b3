#pragma once
// The tabs of the central panel, one file each (onglet_<name>.cpp). A tab
// draws inside the central panel's scroll area from the Application; it
// records the clicks of a list while drawing it and applies them once the
// list is drawn (and any lock taken for it is released).
#include <optional>
#include <string>
#include <vector>

#include "ui/application.hpp"

namespace tolvex {

// Tab 0. The frame has already drawn the no-analysis card when the drive
// has no analysis, and calls this only otherwise.
void afficher_onglet_bilan(Application& app);
// Tabs 1 and 2, likewise after the no-analysis card.
void afficher_onglet_croissance(Application& app);
void afficher_onglet_explorer(Application& app);

// Where the Explorer's breadcrumb put one of its items, in screen points.
struct PlaceFil {
    float gauche, haut, droite, bas;
};
// The breadcrumb of chemin and the summary of montre: the pieces, each
// after its separator, then the summary; a click on a piece sets
// nouvelle_racine. Where each item went, in that order.
std::vector<PlaceFil> afficher_fil_ariane(const std::string& chemin, const Noeud& montre,
                                          std::optional<std::string>& nouvelle_racine);
// Tabs 3 to 5, drawn whether the drive has an analysis or not.
void afficher_onglet_catalogue(Application& app);
void afficher_onglet_historique(Application& app);
void afficher_onglet_reglages(Application& app);

}  // namespace tolvex
