#pragma once
// The window frame: top bar, tab bar, message strip and the central panel
// that holds the current tab. Drawing only; the figures and texts come
// from vue_cadre.
#include <utility>
#include <vector>

#include "ui/application.hpp"

namespace tolvex {

// Every panel of one frame, top to bottom, over the whole window.
void afficher_panneaux(Application& app);

void afficher_barre_haute(Application& app);
void afficher_bloc_analyse(Application& app);
// Where the tab bar put its items, left and right edges in screen points.
struct RangeeOnglets {
    std::vector<std::pair<float, float>> onglets;
    // The label (when shown), then the drive buttons or the one drop-down.
    std::vector<std::pair<float, float>> selecteur;
    bool liste = false;
};

RangeeOnglets afficher_barre_onglets(Application& app);
void afficher_bandeau_message(Application& app);
void afficher_onglet(Application& app);

// True when the selected drive has no analysis and the card was drawn in
// place of the tab.
bool afficher_sans_analyse(Application& app);

// Adds h points below the previous item, on top of the item spacing.
void espace_vertical(float h);

}  // namespace tolvex
