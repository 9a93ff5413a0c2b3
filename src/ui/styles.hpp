#pragma once
// Every text the window shows goes through these: six text styles, four
// button styles, the tag and the row card. They keep no state and read the
// language and demo flags at each call.
#include <string>
#include <string_view>

#include "theme/theme.hpp"

namespace tolvex::ui {

using theme::Couleur;
using theme::Famille;

// A text with its family, size and colour; callers may change the colour
// (and, where their view says so, the size) of a returned style.
struct TexteStyle {
    std::string texte;
    Famille famille = Famille::Proportionnelle;
    float taille = 14;
    Couleur couleur = theme::encre;

    // The same text in another colour (a path in #16191C, a growth figure in red).
    TexteStyle en(Couleur autre) && {
        couleur = autre;
        return std::move(*this);
    }
    TexteStyle en(Couleur autre) const& {
        TexteStyle copie = *this;
        copie.couleur = autre;
        return copie;
    }
};

// Masked: gras 18, section and dialog titles.
TexteStyle titre_section(std::string_view texte);
// Masked: gras 14, names and headings inside cards.
TexteStyle texte_gras(std::string_view texte);
// Masked: proportional 14, ordinary sentences.
TexteStyle texte(std::string_view texte);
// Masked: proportional 12, #5E666D, column headers and explanations.
TexteStyle legende(std::string_view texte);
// Masked: monospace 12, #5E666D, paths.
TexteStyle texte_chemin(std::string_view texte);
// Not masked: family "chiffres" at the caller's size, for formatted numbers.
TexteStyle texte_chiffres(std::string texte, float taille);

// A label.
void afficher(const TexteStyle& t);
// A label wrapped at the right edge of the window or cell, or largeur from
// the cursor when given.
void afficher_replie(const TexteStyle& t, float largeur = 0);
// A label cut to largeur with an ellipsis; when it is cut, hovering shows
// the whole text (unless bulle is false). The item is always largeur wide.
// Returns whether it was cut.
bool afficher_tronque(const TexteStyle& t, float largeur, bool bulle = true);
// A hover text, wrapped: what a cut label hides.
void bulle_texte(std::string_view texte);
ImVec2 mesurer(const TexteStyle& t);
// The width of the column of a grid that gives way first (a name, a path):
// largeur_max when the grid fits in disponible, otherwise what the other
// columns leave it, as the grid measured them in its previous frame, and
// never below largeur_min. Call it before ImGui::BeginTable(id_grille).
float largeur_cedante(const char* id_grille, int colonne, float largeur_max, float largeur_min, float disponible);
// Draws t from coin, cut to largeur with an ellipsis, in t's font (already
// pushed) and colour; taille is its measured size. The clip reaches below
// the line, since glyphs such as _ go past the line height.
void dessiner_coupe(const TexteStyle& t, ImVec2 coin, float largeur, const ImVec2& taille);

// Buttons: the caption is not masked; true on a click. Use ImGui::PushID
// around buttons whose captions repeat.
bool bouton_principal(std::string_view legende);
bool bouton_danger(std::string_view legende);
bool bouton_secondaire(std::string_view legende);
bool bouton_lien(std::string_view legende);

// A tag: fill, no stroke, margins 8 x 2, corner radius 10, gras 12. Not masked.
void pastille(std::string_view texte, Couleur fond, Couleur encre);
float largeur_pastille(std::string_view texte);

// A row card largeur wide: the title cut to the width (note as hover text
// when not empty), then the subtitle as a path, cut the same way, with the
// masked subtitle as hover text.
void carte(float largeur, const TexteStyle& titre, std::string_view sous_titre,
           std::string_view note);

}  // namespace tolvex::ui
