// The Explorer tab: breadcrumb and summary of the folder shown, its
// sub-folders with their size bars, the big files below it, and the link
// to Windows Explorer. The tree is read in place under the results lock;
// the clicks are carried out once it is released.
#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "analyse/analyses.hpp"
#include "format/format.hpp"
#include "systeme/systeme.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/onglets.hpp"
#include "ui/styles.hpp"
#include "ui/vue_caches.hpp"
#include "ui/vue_editeur.hpp"
#include "ui/vue_explorer.hpp"

namespace tolvex {

using theme::PolicePoussee;
using theme::vers_imgui;
using ui::afficher;
using ui::legende;
using ui::mesurer;
using ui::texte;
using ui::texte_chemin;
using ui::texte_chiffres;
using ui::texte_gras;
using ui::TexteStyle;

namespace {

// Where the name and path columns stop giving way.
constexpr float largeur_nom_min = 120;

// A caption that can be clicked, with no frame or fill, at most largeur
// wide (cut with an ellipsis beyond).
bool bouton_nu(const char* id, const TexteStyle& t, float largeur_max = 0) {
    const ImVec2 m = mesurer(t);
    const float largeur = largeur_max > 0 ? std::min(m.x, largeur_max) : m.x;
    const ImVec2 coin = ImGui::GetCursorScreenPos();
    const bool clic = ImGui::InvisibleButton(id, ImVec2(std::max(largeur, 1.0f), m.y));
    const bool survol = ImGui::IsItemHovered();
    if (survol) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    PolicePoussee police(t.famille, t.taille);
    const ImVec2 oppose(coin.x + largeur, coin.y + m.y);
    ui::dessiner_coupe(t, coin, largeur, m);
    if (survol)
        ImGui::GetWindowDrawList()->AddLine(ImVec2(coin.x, oppose.y - 1), ImVec2(oppose.x, oppose.y - 1),
                                            vers_imgui(t.couleur), 1.0f);
    if (survol && m.x > largeur) ImGui::SetTooltip("%s", t.texte.c_str());
    return clic;
}

// Keeps the current cell at least largeur wide.
void largeur_cellule(float debut_x, float largeur) {
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    w->DC.CursorMaxPos.x = std::max(w->DC.CursorMaxPos.x, debut_x + largeur);
}

void afficher_sous_dossiers(const std::vector<LigneSousDossier>& lignes, const TextesExplorateur& t,
                            std::optional<std::string>& nouvelle_racine,
                            std::optional<std::pair<std::string, std::uint64_t>>& ajout_demande) {
    if (lignes.empty()) {
        afficher(texte(t.aucun_sous_dossier));
        return;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(7, 3));
    // The name gives way first, so that sizes, counts and actions stay whole.
    const float largeur_nom = ui::largeur_cedante("##sous_dossiers", 1, largeur_nom_dossier, largeur_nom_min,
                                                  ImGui::GetContentRegionAvail().x);
    if (ImGui::BeginTable("##sous_dossiers", 5, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        const float hauteur_ligne = mesurer(texte("C")).y;
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            const LigneSousDossier& l = lignes[i];
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();

            ImGui::TableSetColumnIndex(0);
            {
                const ImVec2 coin = ImGui::GetCursorScreenPos();
                const float y = coin.y + (hauteur_ligne - hauteur_barre_dossier) * 0.5f + 1;
                ImGui::Dummy(ImVec2(largeur_barre_dossier, hauteur_ligne));
                ImDrawList* dessin = ImGui::GetWindowDrawList();
                dessin->AddRectFilled(ImVec2(coin.x, y), ImVec2(coin.x + largeur_barre_dossier, y + hauteur_barre_dossier),
                                      vers_imgui(theme::neutre), 3.0f);
                if (l.barre > 0)
                    dessin->AddRectFilled(ImVec2(coin.x, y), ImVec2(coin.x + l.barre, y + hauteur_barre_dossier),
                                          vers_imgui(theme::sombre), 3.0f);
            }

            ImGui::TableSetColumnIndex(1);
            const float debut = ImGui::GetCursorScreenPos().x;
            if (l.entrer) {
                if (bouton_nu("##entrer", texte_gras(l.nom), largeur_nom)) nouvelle_racine = l.chemin;
            } else {
                ui::afficher_tronque(texte(l.nom), largeur_nom);
            }
            largeur_cellule(debut, largeur_nom);

            ImGui::TableSetColumnIndex(2);
            afficher(texte_chiffres(l.taille, 15));

            ImGui::TableSetColumnIndex(3);
            afficher(legende(l.fichiers));

            ImGui::TableSetColumnIndex(4);
            if (l.action == ActionSousDossier::Connu) {
                ui::pastille(t.connu, theme::neutre, theme::encre_secondaire);
            } else if (l.action == ActionSousDossier::Ajouter) {
                // A link no taller than the row's text.
                ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
                if (ui::bouton_lien(t.ajouter)) ajout_demande = {l.chemin, l.octets};
                ImGui::PopStyleVar();
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void afficher_gros_fichiers(const std::vector<LigneGrosFichier>& lignes, const TextesExplorateur& t) {
    if (lignes.empty()) return;
    espace_vertical(12);
    afficher(texte_gras(t.titre_gros_fichiers));
    theme::CarteSection carte;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 3));
    // A long path is cut before it pushes the size off the card.
    float plus_long = 1;
    for (const LigneGrosFichier& l : lignes) plus_long = std::max(plus_long, mesurer(texte_chemin(l.chemin)).x);
    const float largeur_chemin = ui::largeur_cedante("##gros_fichiers", 0, plus_long, std::min(plus_long, largeur_nom_min),
                                                     ImGui::GetContentRegionAvail().x);
    if (ImGui::BeginTable("##gros_fichiers", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        for (const LigneGrosFichier& l : lignes) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ui::afficher_tronque(texte_chemin(l.chemin).en(theme::encre), largeur_chemin);
            ImGui::TableSetColumnIndex(1);
            afficher(texte_chiffres(l.taille, 15));
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

std::vector<PlaceFil> afficher_fil_ariane(const std::string& chemin, const Noeud& montre,
                                          std::optional<std::string>& nouvelle_racine) {
    const bool en = anglais.load();
    constexpr float espacement = 2;
    std::vector<PlaceFil> places;
    const auto noter = [&] {
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        places.push_back({a.x, a.y, b.x, b.y});
    };
    const std::vector<MorceauFil> morceaux = fil_ariane(chemin);
    const TexteStyle separateur = legende(" \u203A ");
    const TexteStyle resume = legende(resume_dossier(montre, en));
    const float largeur_separateur = mesurer(separateur).x;
    // Every line as high as a piece; the smaller captions on its baseline
    // rather than its top.
    const float hauteur_ligne = mesurer(texte("C")).y;
    const float decalage_legende = (hauteur_ligne - mesurer(separateur).y) * 0.5f + 1;
    const float gauche = ImGui::GetCursorScreenPos().x;
    const float droite = ImGui::GetCurrentWindow()->WorkRect.Max.x;
    float haut = ImGui::GetCursorScreenPos().y;
    float x = gauche;
    // Where an item largeur wide goes: after the previous one when it
    // fits before the right edge, otherwise at the start of the next line.
    const auto placer = [&](float largeur) {
        if (x > gauche && x + espacement + largeur > droite) {
            x = gauche;
            haut += hauteur_ligne + ImGui::GetStyle().ItemSpacing.y;
        }
        if (x > gauche) x += espacement;
    };
    ImGui::BeginGroup();
    for (std::size_t i = 0; i < morceaux.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const TexteStyle bouton = texte(morceaux[i].texte);
        const float avant = i > 0 ? largeur_separateur + espacement : 0;
        // A piece wider than a line is cut; it keeps its separator in front.
        const float largeur = std::min(mesurer(bouton).x, std::max(1.0f, droite - gauche - avant));
        placer(avant + largeur);
        if (i > 0) {
            ImGui::SetCursorScreenPos(ImVec2(x, haut + decalage_legende));
            afficher(separateur);
            noter();
            x += avant;
        }
        ImGui::SetCursorScreenPos(ImVec2(x, haut));
        if (bouton_nu("##morceau", bouton, largeur)) nouvelle_racine = morceaux[i].chemin;
        noter();
        x += largeur;
        ImGui::PopID();
    }
    placer(mesurer(resume).x);
    ImGui::SetCursorScreenPos(ImVec2(x, haut + decalage_legende));
    afficher(resume);
    noter();
    ImGui::EndGroup();
    return places;
}

void afficher_onglet_explorer(Application& app) {
    const bool en = anglais.load();
    const TextesExplorateur t = textes_explorateur(en);
    // Clicks of this frame, carried out once the lock is released.
    std::optional<std::string> nouvelle_racine;
    std::optional<std::pair<std::string, std::uint64_t>> ajout_demande;
    {
        EtatAnalyses& etat = etat_analyses();
        std::lock_guard verrou(etat.verrou_resultats);
        const Analyse* trouvee = analyse_du_lecteur(etat, app.lecteur);
        if (!trouvee) return;
        const Analyse& analyse = *trouvee;
        const Noeud& montre = noeud_montre(analyse.arbre, app.racine);
        const std::string chemin = chemin_affiche(analyse.arbre, montre, app.racine, app.lecteur);

        afficher_fil_ariane(chemin, montre, nouvelle_racine);
        espace_vertical(6);
        {
            theme::CarteSection carte;
            afficher_sous_dossiers(sous_dossiers_caches(app, montre, chemin, en), t, nouvelle_racine,
                                   ajout_demande);
        }
        afficher_gros_fichiers(lignes_gros_fichiers(analyse.gros_fichiers, chemin, en), t);
        espace_vertical(8);
        // Started at once and not waited for.
        if (ui::bouton_lien(t.ouvrir)) ouvrir_explorateur(chemin);
    }
    if (nouvelle_racine) app.racine = *nouvelle_racine;
    if (ajout_demande) preparer_coupable(app, ajout_demande->first, ajout_demande->second);
}

}  // namespace tolvex
