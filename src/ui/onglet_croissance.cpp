// The What grew tab: the earlier reading to compare with, then the folders
// that grew by 1 Go or more; with fewer than two readings, the largest
// folders two levels down. Clicks are carried out once the grid is drawn.
#include <algorithm>
#include <optional>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "format/format.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/lignes_visibles.hpp"
#include "ui/onglets.hpp"
#include "ui/styles.hpp"
#include "ui/vue_caches.hpp"
#include "ui/vue_croissance.hpp"
#include "ui/vue_editeur.hpp"

namespace tolvex {

using theme::Famille;
using ui::afficher;
using ui::afficher_replie;
using ui::largeur_pastille;
using ui::legende;
using ui::texte;
using ui::texte_chemin;
using ui::texte_chiffres;
using ui::texte_gras;
using ui::TexteStyle;

namespace {

// Widest the path gets in the grid of growth, without its tag.
constexpr float largeur_dossier = 460;
// Where the paths stop giving way to the figures and actions.
constexpr float largeur_dossier_min = 120;
// Fixed, so the drop-down keeps its width whatever the date it shows.
constexpr float largeur_liste = 220;

// The text goes through "%s" because SetTooltip takes a format: a percent sign in a folder name
// would otherwise be read as a directive.
void bulle(const std::string& texte_bulle) {
    theme::PolicePoussee police(Famille::Proportionnelle, 14);
    ImGui::SetTooltip("%s", texte_bulle.c_str());
}

// The drop-down of the earlier readings; the index chosen this frame, if any.
std::optional<std::size_t> choisir_releve(const Application& app, const TextesCroissance& t, bool en) {
    // Stays empty unless an entry is clicked in this frame. app is const here; the caller applies
    // the choice.
    std::optional<std::size_t> choix;
    // On the drop-down's text line.
    ImGui::AlignTextToFramePadding();
    afficher(texte(t.comparer));
    ImGui::SameLine();
    const std::vector<EntreeComparaison> entrees = entrees_comparaison(app.releves, en);
    const std::size_t index = app.index_comparaison;
    // An index past the end of the readings gives an empty caption instead of an out-of-range
    // read.
    const std::string ferme = index < app.releves.size() ? texte_date_releve(app.releves[index].date, en) : "";
    theme::PolicePoussee police(Famille::Proportionnelle, 14);
    ImGui::SetNextItemWidth(largeur_liste);
    if (ImGui::BeginCombo("##comparaison", masquer_texte(ferme).c_str())) {
        for (const EntreeComparaison& e : entrees) {
            // The id comes from the index of the reading, so two entries with the same label
            // remain distinct.
            ImGui::PushID(static_cast<int>(e.index));
            const bool choisi = e.index == index;
            if (ImGui::Selectable(masquer_texte(e.libelle).c_str(), choisi)) choix = e.index;
            if (choisi) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return choix;
}

// Draws the rows held in the cache and reports clicks through explorer and ajout, left untouched
// when nothing is clicked. The row measurements in cache.mesure hold for one path width and are
// dropped when it changes.
void afficher_hausses(CacheHausses& cache, const TextesCroissance& t, std::optional<std::string>& explorer,
                      std::optional<std::pair<std::string, std::uint64_t>>& ajout) {
    const std::vector<LigneHausse>& lignes = cache.lignes;
    theme::CarteSection carte;
    // Returns before the style is pushed, so that push and pop stay balanced.
    if (lignes.empty()) {
        afficher(texte(t.aucune_hausse));
        return;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 5));
    // The folder cell gives way first: its path is cut, its tag stays whole.
    if (cache.largeur_tag < 0) {
        // A negative width means not measured yet. Starting from 0, the loop keeps the widest tag,
        // and later frames skip the measuring.
        cache.largeur_tag = 0;
        for (const LigneHausse& l : lignes)
            cache.largeur_tag = std::max(cache.largeur_tag, largeur_pastille(l.tag.texte));
    }
    // What the folder cell needs beside the path: the widest tag and the gap that SameLine puts
    // before it.
    const float tag = cache.largeur_tag + ImGui::GetStyle().ItemSpacing.x;
    // The cell is negotiated as a whole, then the tag's share is taken off. With tag at 78, the
    // bounds passed are 538 and 198; a cell of 400 leaves 322 for the path, and one of 198 leaves
    // the minimum of 120.
    const float largeur_chemin =
        ui::largeur_cedante("##hausses", 0, largeur_dossier + tag, largeur_dossier_min + tag,
                            ImGui::GetContentRegionAvail().x) -
        tag;
    if (cache.largeur_chemin != largeur_chemin) {
        cache.largeur_chemin = largeur_chemin;
        cache.mesure.effacer();
    }
    // Read before BeginTable, as the table alters this rectangle while it moves through its
    // columns.
    const ImRect vue = ImGui::GetCurrentWindow()->ClipRect;
    if (ImGui::BeginTable("##hausses", 5, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextRow();
        for (int c = 0; c < 5; ++c) {
            ImGui::TableSetColumnIndex(c);
            afficher(legende(t.entetes[static_cast<std::size_t>(c)]));
        }
        ui::lignes_visibles(lignes.size(), cache.mesure, vue, [&](std::size_t i) {
            const LigneHausse& l = lignes[i];
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();

            ImGui::TableSetColumnIndex(0);
            const TexteStyle chemin = texte_chemin(l.chemin).en(theme::encre);
            // The path on the tag's middle line.
            const float haut = ImGui::GetCursorPosY();
            // The height is saved in haut first, since SameLine returns to this lowered line and
            // the tag has to go back up to the original one.
            ImGui::SetCursorPosY(haut + 2);
            const bool coupe = ui::afficher_tronque(chemin, largeur_chemin);
            // When the path is cut, afficher_tronque shows the tooltip itself; this covers a path
            // shown whole.
            if (!coupe && ImGui::IsItemHovered()) bulle(chemin.texte);
            ImGui::SameLine();
            ImGui::SetCursorPosY(haut);
            ui::pastille(l.tag.texte, l.tag.fond, l.tag.encre);

            ImGui::TableSetColumnIndex(1);
            afficher(TexteStyle{masquer_texte(l.avant), Famille::Proportionnelle, 14, theme::encre_secondaire});

            ImGui::TableSetColumnIndex(2);
            afficher(texte_chiffres(l.maintenant, 15));

            ImGui::TableSetColumnIndex(3);
            afficher(texte_chiffres(l.hausse, 15).en(theme::danger));

            ImGui::TableSetColumnIndex(4);
            ImGui::BeginGroup();
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 1));
            if (ui::bouton_lien("Explorer")) explorer = l.chemin;
            // The link to add a culprit is left out for a folder marked as known.
            if (!l.connu) {
                ImGui::SameLine();
                // Passes the byte count, not the formatted text shown in the row.
                if (ui::bouton_lien(t.ajouter)) ajout = {l.chemin, l.octets};
            }
            ImGui::PopStyleVar();
            ImGui::EndGroup();
            ImGui::PopID();
        });
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// Shown while there are fewer than two readings, the list of readings possibly being empty.
// Nothing is cached: the folders are looked up and measured again in each frame.
void afficher_premiere_analyse(const Application& app, const TextesCroissance& t,
                               std::optional<std::string>& explorer) {
    {
        // The inner block closes this card before the next one opens.
        theme::CarteSection carte;
        afficher(texte_gras(t.premiere_titre));
        afficher_replie(texte(t.premiere_texte));
    }
    espace_vertical(8);
    theme::CarteSection carte;
    const std::vector<GrosDossier> dossiers = plus_gros_dossiers(app.releves);
    const bool en = anglais.load();
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 4));
    // Starts at 1 so that the width stays positive with an empty list.
    float plus_long = 1;
    for (const GrosDossier& d : dossiers) plus_long = std::max(plus_long, ui::mesurer(texte_chemin(d.chemin)).x);
    // The minimum never exceeds the longest path: with 90 both bounds are 90, with 600 the column
    // may go from 600 down to 120.
    const float largeur_chemin = ui::largeur_cedante("##plus_gros", 0, plus_long, std::min(plus_long, largeur_dossier_min),
                                                     ImGui::GetContentRegionAvail().x);
    if (ImGui::BeginTable("##plus_gros", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        for (std::size_t i = 0; i < dossiers.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ui::afficher_tronque(texte_chemin(dossiers[i].chemin).en(theme::encre), largeur_chemin);
            ImGui::TableSetColumnIndex(1);
            afficher(texte_chiffres(formater_taille(dossiers[i].octets, en), 15));
            ImGui::TableSetColumnIndex(2);
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 1));
            if (ui::bouton_lien("Explorer")) explorer = dossiers[i].chemin;
            ImGui::PopStyleVar();
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

// Chooses between the two views by the number of readings, then acts on the clicks. explorer and
// ajout own copies of the path, so they stay valid even if acting on them changes the rows they
// came from.
void afficher_onglet_croissance(Application& app) {
    const bool en = anglais.load();
    const TextesCroissance t = textes_croissance(en);
    // Clicks of this frame, carried out once the grid is drawn.
    std::optional<std::string> explorer;
    // The folder's path and its size in bytes.
    std::optional<std::pair<std::string, std::uint64_t>> ajout;

    if (app.releves.size() >= 2) {
        // Applied before hausses_cache is called, so that the grid below is asked for with the new
        // choice in the same frame.
        if (const auto choix = choisir_releve(app, t, en)) choisir_comparaison(app, *choix);
        afficher_replie(legende(t.explication));
        espace_vertical(6);
        afficher_hausses(hausses_cache(app, en), t, explorer, ajout);
    } else {
        afficher_premiere_analyse(app, t, explorer);
    }

    if (explorer) ouvrir_dans_explorateur(app, *explorer);
    if (ajout) preparer_coupable(app, ajout->first, ajout->second);
}

}  // namespace tolvex
