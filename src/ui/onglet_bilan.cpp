// The Overview tab: the summary line, then one row per culprit status.
#include <optional>

#include <imgui.h>
#include <imgui_internal.h>

#include "format/format.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/lignes_visibles.hpp"
#include "ui/onglets.hpp"
#include "ui/styles.hpp"
#include "ui/vue_bilan.hpp"
#include "ui/vue_caches.hpp"

namespace tolvex {

using theme::Famille;
using ui::afficher;
using ui::legende;
using ui::texte;
using ui::texte_chiffres;
using ui::texte_gras;
using ui::TexteStyle;

namespace {

// Minimum content width, applied in the header cells through largeur_min.
constexpr float largeur_min_colonne = 60;
constexpr float largeur_coupable = 420;
// Where the culprit column stops giving way to the figures and actions.
constexpr float largeur_coupable_min = 120;

// A cell is at least as wide as the grid's minimum column width.
void largeur_min(float debut_x) {
    // Raises the right edge ImGui has recorded for the cell's contents, which is what sizes the
    // column. A cell starting at x = 100 counts as reaching at least 160, while wider contents
    // keep their own width.
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    w->DC.CursorMaxPos.x = std::max(w->DC.CursorMaxPos.x, debut_x + largeur_min_colonne);
}

// Secondary grey text at size 14, passed through masquer_texte first.
TexteStyle gris_14(const std::string& t) {
    return TexteStyle{masquer_texte(t), Famille::Proportionnelle, 14, theme::encre_secondaire};
}

}  // namespace

// Draws the summary and the grid from the cached view. The row buttons just note which row was
// clicked; the plan or the Explorer window follows after the grid, so the state is not changed by
// these clicks while its rows are being drawn.
void afficher_onglet_bilan(Application& app) {
    const bool en = anglais.load();
    CacheBilan& cache = bilan_cache(app, en);
    const VueResume& resume = cache.resume;
    const std::vector<LigneBilan>& lignes = cache.lignes;
    // Clicks of this frame, applied once the grid is drawn.
    std::optional<std::size_t> plan_demande;
    std::optional<std::size_t> explorer_demande;

    ui::pastille(resume.tag.texte, resume.tag.fond, resume.tag.encre);
    ImGui::SameLine();
    afficher(texte(resume.phrase));
    espace_vertical(8);

    theme::CarteSection carte;
    // Popped after the if block, not inside it, so the style stack stays balanced even when
    // BeginTable returns false.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 5));
    // The culprit's card gives way first, so that figures and buttons stay whole.
    const float largeur_carte = ui::largeur_cedante("##bilan", 0, largeur_coupable, largeur_coupable_min,
                                                    ImGui::GetContentRegionAvail().x);
    // The kept row heights were measured for the former card width. Clearing them makes
    // lignes_visibles draw and measure every row again.
    if (cache.largeur_carte != largeur_carte) {
        cache.largeur_carte = largeur_carte;
        cache.mesure.effacer();
    }
    const ImRect vue = ImGui::GetCurrentWindow()->ClipRect;
    if (ImGui::BeginTable("##bilan", 6, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        // The header must come before lignes_visibles, which takes the next row's top as the start
        // of row 0.
        ImGui::TableNextRow();
        const std::vector<std::string> entetes = entetes_bilan(en);
        for (int c = 0; c < 6; ++c) {
            ImGui::TableSetColumnIndex(c);
            largeur_min(ImGui::GetCursorScreenPos().x);
            afficher(legende(entetes[static_cast<std::size_t>(c)]));
        }
        ui::lignes_visibles(lignes.size(), cache.mesure, vue, [&](std::size_t i) {
            const LigneBilan& l = lignes[i];
            // The buttons have the same captions from row to row; the row number keeps their ImGui
            // identifiers apart.
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();

            ImGui::TableSetColumnIndex(0);
            ui::carte(largeur_carte, texte_gras(l.nom), l.chemin, l.note);

            ImGui::TableSetColumnIndex(1);
            if (l.net) {
                // Grouped so that the figure and the word beside it act as one item, and the
                // tooltip opens over either.
                ImGui::BeginGroup();
                afficher(texte_chiffres(l.taille, 16));
                ImGui::SameLine();
                // On the figure's baseline rather than its top.
                espace_vertical(3);
                afficher(legende("net"));
                ImGui::EndGroup();
                if (ImGui::IsItemHovered()) {
                    theme::PolicePoussee police(Famille::Proportionnelle, 14);
                    ImGui::BeginTooltip();
                    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
                    const std::string bulle = masquer_texte(l.bulle_taille);
                    ImGui::TextUnformatted(bulle.c_str());
                    ImGui::PopTextWrapPos();
                    ImGui::EndTooltip();
                }
            } else {
                afficher(texte_chiffres(l.taille, 16));
            }

            ImGui::TableSetColumnIndex(2);
            // Without a difference to show the cell stays empty, but the row keeps its column.
            if (!l.ecart.empty()) afficher(gris_14(l.ecart));

            ImGui::TableSetColumnIndex(3);
            afficher(gris_14(l.seuil));

            ImGui::TableSetColumnIndex(4);
            ui::pastille(l.etat.texte, l.etat.fond, l.etat.encre);

            ImGui::TableSetColumnIndex(5);
            ImGui::BeginGroup();
            if (l.nettoyer) {
                const std::string legende_nettoyer = texte_bouton_nettoyer(en);
                const bool clic = l.nettoyer_principal ? ui::bouton_principal(legende_nettoyer)
                                                       : ui::bouton_secondaire(legende_nettoyer);
                if (clic) plan_demande = i;
                // The link goes on the same line only when a clean button was drawn before it;
                // alone, it starts the cell.
                if (l.explorer) ImGui::SameLine();
            }
            if (l.explorer && ui::bouton_lien("Explorer")) explorer_demande = i;
            ImGui::EndGroup();
            ImGui::PopID();
        });
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();

    // A row number is used directly as an index into app.etats, so the cached rows must match it
    // in order and number. Clicking row 2 plans for app.etats[2].
    if (plan_demande) app.plan = construire_plan(app.etats[*plan_demande], en);
    if (explorer_demande) ouvrir_dans_explorateur(app, app.etats[*explorer_demande].chemin);
}

}  // namespace tolvex
