// The Catalogue tab: the user's culprits, then the built-in ones, each row
// with its links; the clicks are carried out once both lists are drawn.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/lignes_visibles.hpp"
#include "ui/onglets.hpp"
#include "ui/styles.hpp"
#include "ui/vue_caches.hpp"
#include "ui/vue_catalogue.hpp"
#include "ui/vue_editeur.hpp"

namespace tolvex {

using theme::Famille;
using ui::afficher;
using ui::afficher_replie;
using ui::legende;
using ui::texte;
using ui::TexteStyle;

namespace {

// Widest the name column gets, and the value that Colonnes starts from; mesurer_colonnes can bring
// it down to 200.
constexpr float largeur_nom = 500;

// Draws at once for the item under the mouse, so callers test IsItemHovered first. The text is
// passed unformatted, so a percent sign in a path shows as it is.
void bulle(const std::string& t) {
    theme::PolicePoussee police(Famille::Proportionnelle, 14);
    ImGui::BeginTooltip();
    // Wraps at 35 times the font size, about 490 pixels at size 14. The font has to be pushed
    // before this line, since GetFontSize reads the current one.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
    ImGui::TextUnformatted(t.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// Used for measuring the link column; the links themselves are drawn by ui::bouton_lien. If the
// face or size of the two differ, the column no longer fits its links.
TexteStyle style_lien(const std::string& t) { return TexteStyle{t, Famille::Proportionnelle, 12}; }
float largeur_pastille(const std::string& t) { return ui::mesurer(TexteStyle{t, Famille::Gras, 12}).x + 16; }

// The columns of both grids, the same for the two so that they line up.
// The name column is 500 wide, less when the window is too narrow for the
// other columns to show whole.
struct Colonnes {
    // In order: name, type, threshold, action, links. The zeros are replaced by measured widths.
    float largeur[5] = {largeur_nom, 0, 0, 0, 0};
};

// The cells' widths are measured once per change of the catalogue or of
// the language (the cache keeps them); the name column follows the window.
Colonnes mesurer_colonnes(CacheCatalogue& cache, const TextesCatalogue& t, bool en) {
    Colonnes c;
    // Five entries mean the cells have been measured; any other size, such as an emptied vector,
    // measures them again. Entry 0 is a placeholder of 500, replaced below on both paths.
    if (cache.largeurs.size() == 5) {
        std::copy(cache.largeurs.begin(), cache.largeurs.end(), c.largeur);
    } else {
        const float espace = ImGui::GetStyle().ItemSpacing.x;
        const std::vector<std::string> entetes = entetes_catalogue(en);
        // The headings of the type, threshold and action columns give their least width. Column 0
        // follows the window and column 4 is sized by its links.
        for (int i = 1; i < 4; ++i) c.largeur[i] = ui::mesurer(legende(entetes[static_cast<std::size_t>(i)])).x;
        const auto cellules = [&](const LigneCatalogue& l) {
            c.largeur[1] = std::max(c.largeur[1], ui::mesurer(texte(l.type)).x);
            c.largeur[2] = std::max(c.largeur[2], ui::mesurer(texte(l.seuil)).x);
            c.largeur[3] = std::max(c.largeur[3], ui::mesurer(texte(l.action)).x);
        };
        const auto lien = [&](const std::string& l) { return ui::mesurer(style_lien(l)).x; };
        // The user's rows all carry the same two links, so one measure is enough. With no such
        // row, the links column is left to the built-in rows.
        if (!cache.perso.empty()) c.largeur[4] = lien(t.modifier) + espace + lien(t.retirer);
        for (const LigneCatalogue& l : cache.perso) cellules(l);
        // cache.base and cache.liens run in parallel: entry i of both describes the same culprit.
        // The three cases below must match what the built-in grid draws, item for item, with one
        // item spacing wherever it calls SameLine.
        for (std::size_t i = 0; i < cache.base.size(); ++i) {
            cellules(cache.base[i]);
            const LiensBase& liens = cache.liens[i];
            const float liens_largeur =
                liens.personnalise ? largeur_pastille(t.personnalise)
                : liens.masque ? largeur_pastille(t.masque) + espace + lien(t.reactiver) + espace + lien(t.personnaliser)
                               : lien(t.masquer) + espace + lien(t.personnaliser);
            c.largeur[4] = std::max(c.largeur[4], liens_largeur);
        }
        cache.largeurs.assign(c.largeur, c.largeur + 5);
    }
    // Each column has the cell padding on both sides.
    const float marges = 5 * 2 * ImGui::GetStyle().CellPadding.x;
    // CellPadding is the one pushed by Espacement, so that object must be alive here. With 900
    // available, margins of 90 and 400 for the other four columns, 410 remain.
    const float reste = ImGui::GetContentRegionAvail().x - marges - c.largeur[1] - c.largeur[2] - c.largeur[3] -
                        c.largeur[4];
    // 410 is kept as it is, 710 comes down to 500, and 110 goes up to 200, in which case the grid
    // is wider than the space it has.
    c.largeur[0] = std::clamp(reste, 200.0f, largeur_nom);
    return c;
}

// The four first cells of a row: name, type, threshold, action.
void afficher_ligne_catalogue(const LigneCatalogue& l, float largeur) {
    // The caller has already started the row with TableNextRow.
    ImGui::TableSetColumnIndex(0);
    ImGui::BeginGroup();
    ui::afficher_tronque(ui::texte_gras(l.nom), largeur);
    const TexteStyle chemin = ui::texte_chemin(l.chemin);
    // The whole path on hover, cut or not (afficher_tronque shows it when cut).
    if (!ui::afficher_tronque(chemin, largeur) && ImGui::IsItemHovered()) bulle(chemin.texte);
    // The note wraps, so the height of the row depends on the width of the name column.
    if (!l.note.empty()) afficher_replie(legende(l.note), largeur);
    ImGui::EndGroup();

    ImGui::TableSetColumnIndex(1);
    afficher(texte(l.type).en(theme::encre_secondaire));
    ImGui::TableSetColumnIndex(2);
    afficher(texte(l.seuil));
    ImGui::TableSetColumnIndex(3);
    afficher(texte(l.action).en(l.couleur_action));
}

// A striped grid of 5 columns; lignes draws the rows.
template <class Lignes>
void grille(const char* id, const Colonnes& colonnes, bool en, Lignes lignes) {
    // Taken before BeginTable, because a table changes the window's clip rectangle as it moves
    // between columns. The rows need the visible area of the window around the table.
    const ImRect vue = ImGui::GetCurrentWindow()->ClipRect;
    if (ImGui::BeginTable(id, 5, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        // Explicit widths keep the two grids aligned; automatic sizing would fit each table to its
        // own cells.
        for (float largeur : colonnes.largeur) ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, largeur);
        ImGui::TableNextRow();
        const std::vector<std::string> entetes = entetes_catalogue(en);
        for (int c = 0; c < 5; ++c) {
            ImGui::TableSetColumnIndex(c);
            afficher(legende(entetes[static_cast<std::size_t>(c)]));
        }
        lignes(vue);
        ImGui::EndTable();
    }
}

void pastille_neutre(const std::string& t) { ui::pastille(t, theme::neutre, theme::encre_secondaire); }

// Must agree with the look of ui::bouton_principal, since the result places that button against
// the right edge.
float largeur_bouton(const std::string& legende_bouton) {
    return ui::mesurer(TexteStyle{legende_bouton}).x + ImGui::GetStyle().FramePadding.x * 2;
}

// Spacing 18 across and 10 down.
struct Espacement {
    // The padding applies on both sides of a cell, hence 9 and 5 for 18 and 10.
    Espacement() { ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 5)); }
    ~Espacement() { ImGui::PopStyleVar(); }
};

}  // namespace

// The grids read the catalogue and its cache by index while they draw, so a click on a row's link
// is noted in demandes rather than applied. Changing the lists midway would shift the rows still
// to come.
void afficher_onglet_catalogue(Application& app) {
    const bool en = anglais.load();
    const TextesCatalogue t = textes_catalogue(en);
    const Catalogue& catalogue = app.catalogue;
    CacheCatalogue& cache = catalogue_cache(app, en);
    DemandesCatalogue demandes;
    const Espacement espacement;
    std::optional<Colonnes> colonnes;  // measured inside the first card, where the width is known

    afficher(ui::titre_section(t.titre_perso));
    ImGui::SameLine();
    ImGui::SetCursorPosX(ImGui::GetWindowContentRegionMax().x - largeur_bouton(t.ajouter));
    if (ui::bouton_principal(t.ajouter)) creer_coupable(app);
    afficher_replie(legende(t.note_perso), ImGui::GetContentRegionAvail().x);

    espace_vertical(6);
    {
        theme::CarteSection carte;
        colonnes = mesurer_colonnes(cache, t, en);
        if (cache.largeur_nom != colonnes->largeur[0]) {
            // The notes wrap at the name column's width.
            cache.largeur_nom = colonnes->largeur[0];
            // Row measurements made at the former width are stale: when the column goes from 500
            // to 410, a note of one line may need two. Both grids share the width, so both are
            // cleared.
            cache.lignes_perso.effacer();
            cache.lignes_base.effacer();
        }
        if (catalogue.perso.empty()) {
            afficher_replie(texte(t.vide), ImGui::GetContentRegionAvail().x);
        } else {
            grille("##perso", *colonnes, en, [&](const ImRect& vue) {
                ui::lignes_visibles(catalogue.perso.size(), cache.lignes_perso, vue, [&](std::size_t i) {
                    // Every row has the same link captions; the index keeps their ImGui ids apart.
                    // The other grid can reuse the same indices because a table adds its own id.
                    ImGui::PushID(static_cast<int>(i));
                    ImGui::TableNextRow();
                    afficher_ligne_catalogue(cache.perso[i], colonnes->largeur[0]);
                    ImGui::TableSetColumnIndex(4);
                    ImGui::BeginGroup();
                    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 1));
                    // An index is enough here, as the user's list does not change before
                    // executer_demandes. The built-in grid below hands over the culprit itself.
                    if (ui::bouton_lien(t.modifier)) demandes.modification = i;
                    ImGui::SameLine();
                    if (ui::bouton_lien(t.retirer)) demandes.retrait = i;
                    // Tests the last item drawn, so it has to stay directly after the remove link.
                    if (ImGui::IsItemHovered()) bulle(t.bulle_retirer);
                    ImGui::PopStyleVar();
                    ImGui::EndGroup();
                    ImGui::PopID();
                });
            });
        }
    }

    espace_vertical(16);
    afficher(ui::titre_section(t.titre_base));
    afficher_replie(legende(t.note_base), ImGui::GetContentRegionAvail().x);
    espace_vertical(6);
    {
        theme::CarteSection carte;
        // colonnes was filled in the first card, which must therefore come first.
        grille("##base", *colonnes, en, [&](const ImRect& vue) {
            ui::lignes_visibles(catalogue.base.size(), cache.lignes_base, vue, [&](std::size_t i) {
                const Coupable& b = catalogue.base[i];
                ImGui::PushID(static_cast<int>(i));
                ImGui::TableNextRow();
                afficher_ligne_catalogue(cache.base[i], colonnes->largeur[0]);
                ImGui::TableSetColumnIndex(4);
                ImGui::BeginGroup();
                // Links level with the row's text, as in the other lists.
                ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 1));
                const LiensBase& liens = cache.liens[i];
                // A customised row shows its pill and no link.
                if (liens.personnalise) {
                    pastille_neutre(t.personnalise);
                } else {
                    if (liens.masque) {
                        pastille_neutre(t.masque);
                        ImGui::SameLine();
                        // Showing again and hiding fill the same request, with the same culprit.
                        if (ui::bouton_lien(t.reactiver)) demandes.masque = b;
                    } else if (ui::bouton_lien(t.masquer)) {
                        demandes.masque = b;
                    }
                    ImGui::SameLine();
                    if (ui::bouton_lien(t.personnaliser)) demandes.personnalisation = b;
                }
                ImGui::PopStyleVar();
                ImGui::EndGroup();
                ImGui::PopID();
            });
        });
    }

    // Both tables are closed and demandes is not used again, so it can be moved.
    executer_demandes(app, std::move(demandes));
}

}  // namespace tolvex
