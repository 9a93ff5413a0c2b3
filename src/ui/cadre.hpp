#pragma once
// The window frame: top bar, tab bar, message strip and the central panel
// that holds the current tab. Drawing only; the figures and texts come
// from vue_cadre.
#include "ui/application.hpp"

namespace tolvex {

// Every panel of one frame, top to bottom, over the whole window.
void afficher_panneaux(Application& app);

void afficher_barre_haute(Application& app);
void afficher_bloc_analyse(Application& app);
void afficher_barre_onglets(Application& app);
void afficher_bandeau_message(Application& app);
void afficher_onglet(Application& app);

// True when the selected drive has no analysis and the card was drawn in
// place of the tab.
bool afficher_sans_analyse(Application& app);

// Adds h points below the previous item, on top of the item spacing.
void espace_vertical(float h);

}  // namespace tolvex
