// The History tab: the free-space chart of the selected drive with its
// alert threshold, then its recorded analyses, newest first. Drawn whether
// the drive has an analysis or not; the points file is read every frame.
#include <cfloat>
#include <optional>

#include <imgui.h>

#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"
#include "format/format.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/onglets.hpp"
#include "ui/styles.hpp"
#include "ui/vue_caches.hpp"
#include "ui/vue_historique.hpp"

namespace tolvex {

using theme::Famille;
using theme::vers_imgui;
using ui::afficher;
using ui::legende;
using ui::texte;
using ui::texte_chiffres;
using ui::texte_gras;
using ui::TexteStyle;

namespace {

// geometrie_courbe works out all positions; this function draws them. They are screen coordinates,
// as the draw list expects, because the rectangle starts at the cursor's screen position.
void dessiner_courbe(const std::vector<PointCourbe>& serie, const std::string& lecteur, const Reglages& reglages,
                     const TextesHistorique& t) {
    const ImVec2 coin = ImGui::GetCursorScreenPos();
    const float largeur = ImGui::GetContentRegionAvail().x;
    const Rect graphique{coin.x, coin.y, coin.x + largeur, coin.y + hauteur_graphique};
    const auto seuil = static_cast<double>(trouver_seuil(reglages, lecteur));
    const std::optional<GeometrieCourbe> geometrie = geometrie_courbe(serie, seuil, graphique, anglais.load());
    // No geometry means no chart: the waiting text takes its place and the chart's height is not
    // reserved.
    if (!geometrie) {
        afficher(texte(t.attente));
        return;
    }
    const GeometrieCourbe& g = *geometrie;
    // Drawing through the draw list does not move the cursor. Without this item, what follows
    // would be laid over the chart.
    ImGui::Dummy(ImVec2(largeur, hauteur_graphique));

    ImDrawList* dessin = ImGui::GetWindowDrawList();
    // Has to be pushed before the font and its size are read below, as ecrire and mesure both rely
    // on them.
    theme::PolicePoussee police(Famille::Proportionnelle, taille_etiquettes);
    ImFont* fonte = ImGui::GetFont();
    const float taille = ImGui::GetFontSize();
    const auto ecrire = [&](float x, float y, theme::Couleur couleur, const std::string& s) {
        dessin->AddText(fonte, taille, ImVec2(x, y), vers_imgui(couleur), s.data(), s.data() + s.size());
    };
    // FLT_MAX and a wrap width of 0 measure the label on a single line, the way ecrire draws it.
    const auto mesure = [&](const std::string& s) {
        return fonte->CalcTextSizeA(taille, FLT_MAX, 0.0f, s.data(), s.data() + s.size());
    };

    // The labels are right-aligned 8 pixels before the plot and centred on their line. With the
    // plot starting at 60, a label 30 wide is written at 22 and ends at 52.
    for (const Guide& guide : g.guides) {
        dessin->AddLine(ImVec2(g.trace.gauche, guide.y), ImVec2(g.trace.droite, guide.y), vers_imgui(theme::neutre),
                        1.0f);
        const ImVec2 m = mesure(guide.texte);
        ecrire(g.trace.gauche - 8 - m.x, guide.y - m.y * 0.5f, theme::encre_secondaire, guide.texte);
    }

    // Drawn after the guides and before the curve, so it covers the former and passes under the
    // latter.
    dessin->AddLine(ImVec2(g.trace.gauche, g.y_seuil), ImVec2(g.trace.droite, g.y_seuil), vers_imgui(theme::danger),
                    1.5f);
    const ImVec2 m_seuil = mesure(g.libelle_seuil);
    // Ends at the right edge of the plot, with its bottom 4 pixels above the threshold line.
    ecrire(g.trace.droite - m_seuil.x, g.y_seuil - 4 - m_seuil.y, theme::danger, g.libelle_seuil);

    std::vector<ImVec2> sommets;
    sommets.reserve(g.positions.size());
    for (const Position& p : g.positions) sommets.emplace_back(p.x, p.y);
    // The 0 flags leave the line open: the last point is not joined to the first.
    dessin->AddPolyline(sommets.data(), static_cast<int>(sommets.size()), vers_imgui(theme::sombre), 0, 2.0f);
    // A polyline needs two points to show, so with one reading this dot is all that appears of the
    // curve.
    for (const ImVec2& p : sommets) dessin->AddCircleFilled(p, 2.5f, vers_imgui(theme::sombre));

    const ImVec2 m_debut = mesure(g.jour_debut);
    ecrire(g.trace.gauche, g.graphique.bas - m_debut.y, theme::encre_secondaire, g.jour_debut);
    const ImVec2 m_fin = mesure(g.jour_fin);
    // Shifted left by its own width so that it ends where the plot does; both day labels rest on
    // the bottom of the chart.
    ecrire(g.trace.droite - m_fin.x, g.graphique.bas - m_fin.y, theme::encre_secondaire, g.jour_fin);
}

// Keeps the order of the lines it receives and submits all of them, with no culling of hidden
// rows.
void afficher_analyses(const std::vector<LigneAnalyse>& lignes, const TextesHistorique& t) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(12, 3));
    if (ImGui::BeginTable("##analyses", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextRow();
        for (int c = 0; c < 3; ++c) {
            ImGui::TableSetColumnIndex(c);
            afficher(legende(t.entetes[static_cast<std::size_t>(c)]));
        }
        for (const LigneAnalyse& l : lignes) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            afficher(TexteStyle{masquer_texte(l.date), Famille::Proportionnelle, 14, theme::encre});
            ImGui::TableSetColumnIndex(1);
            afficher(texte_chiffres(l.libre, 15));
            ImGui::TableSetColumnIndex(2);
            afficher(TexteStyle{masquer_texte(l.duree), Famille::Proportionnelle, 14, theme::encre_secondaire});
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

// One cache supplies both the curve's points and the lines of the table. serie is a reference into
// it, so nothing may rebuild the cache before the drawing is over.
void afficher_onglet_historique(Application& app) {
    const bool en = anglais.load();
    const TextesHistorique t = textes_historique(app.lecteur, en);
    const CacheHistorique& cache = historique_cache(app, en);
    const std::vector<PointCourbe>& serie = cache.serie;

    afficher(texte_gras(t.titre));
    espace_vertical(4);
    {
        // The block ends this card before the gap and the next title.
        theme::CarteSection carte;
        dessiner_courbe(serie, app.lecteur, app.reglages, t);
    }
    espace_vertical(12);
    afficher(texte_gras(t.analyses));
    // Stays open until the function returns, and so encloses the table.
    theme::CarteSection carte;
    afficher_analyses(cache.analyses, t);
}

}  // namespace tolvex
