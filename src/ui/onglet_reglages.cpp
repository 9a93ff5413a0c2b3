// The Settings tab: four cards (drives, alerts, startup, data). There is no
// save button: a frame in which a control changed the settings ends with
// their save.
#include <cstdint>
#include <string>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "donnees/fichiers.hpp"
#include "donnees/secrets.hpp"
#include "format/format.hpp"
#include "systeme/systeme.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/champ_nombre.hpp"
#include "ui/onglets.hpp"
#include "ui/styles.hpp"
#include "ui/vue_reglages.hpp"

namespace tolvex {

using theme::Famille;
using theme::vers_imgui_vec;
using ui::afficher;
using ui::afficher_replie;
using ui::legende;
using ui::texte;
using ui::texte_chemin;
using ui::texte_gras;
using ui::TexteStyle;

namespace {

// Fixed item widths. largeur_glissement serves both number fields, the alert threshold and the
// analysis interval, so the two stay equally wide.
constexpr float largeur_secret = 240;
constexpr float largeur_ntfy = 380;
constexpr float largeur_commande = 560;
constexpr float largeur_glissement = 90;
constexpr float largeur_langue = 200;

// A label on the same line as a frame (checkbox, field) sits on its text line.
void afficher_aligne(const TexteStyle& t) {
    ImGui::AlignTextToFramePadding();
    afficher(t);
}

// A checkbox labelled in the style t; its identity stays across languages.
bool case_a_cocher(const TexteStyle& t, bool& valeur, const char* identite) {
    // The font is released when police goes out of scope, while the colour has to be popped by
    // hand before the return.
    theme::PolicePoussee police(t.famille, t.taille);
    ImGui::PushStyleColor(ImGuiCol_Text, vers_imgui_vec(t.couleur));
    // ImGui shows the part before ### and builds the identity from ### onward. A translated
    // caption thus keeps the same widget, but two boxes with the same identite under the same ID
    // stack would clash.
    const std::string libelle = t.texte + "###" + identite;
    const bool clic = ImGui::Checkbox(libelle.c_str(), &valeur);
    ImGui::PopStyleColor();
    return clic;
}

// A grid of columns spaced entre_colonnes apart, rows entre_lignes apart.
bool debut_grille(const char* identite, int colonnes, float entre_colonnes, float entre_lignes) {
    // ImGui puts the cell padding on both sides of a cell, so each side gets half: for
    // entre_colonnes 16, two neighbouring cells give 8 + 8 between their contents.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(entre_colonnes / 2, entre_lignes / 2));
    // On true the padding stays pushed for the rows and fin_grille pops it. On false it is popped
    // here, so the caller must call fin_grille only after true.
    if (ImGui::BeginTable(identite, colonnes, ImGuiTableFlags_SizingFixedFit)) return true;
    ImGui::PopStyleVar();
    return false;
}

// Closes what a successful debut_grille left open: first the table, then its padding.
void fin_grille() {
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

// Label, password field and "Enregistrer": the stored secret is never
// shown, only whether there is one.
void champ_secret(const std::string& libelle, std::string_view cle, Application& app, const TextesReglages& t,
                  bool en) {
    // The field and the button have the same identities for every secret, so the key sets them
    // apart. It is passed as a range because a string_view need not end with a null character.
    ImGui::PushID(cle.data(), cle.data() + cle.size());
    afficher_aligne(texte(libelle));
    ImGui::SameLine();
    // A reference into app.saisies_secretes, not a copy: the typed text has to last from frame to
    // frame until the button hands it over.
    std::string& saisie = saisie_secrete(app.saisies_secretes, cle);
    const std::string indice = indice_secret(cle, en);
    {
        theme::PolicePoussee police(Famille::Proportionnelle, 14);
        ImGui::SetNextItemWidth(largeur_secret);
        // The hint shows only while the field is empty, and the password flag hides the characters
        // typed.
        ImGui::InputTextWithHint("##saisie", indice.c_str(), &saisie, ImGuiInputTextFlags_Password);
    }
    ImGui::SameLine();
    // The secret does not go through Reglages, so this function returns nothing and a click here
    // does not trigger the tab's save; app.message and app.message_ok are passed along for the
    // outcome.
    if (ui::bouton_lien(t.enregistrer))
        enregistrer_secret_saisi(app.saisies_secretes, libelle, cle, app.message, app.message_ok, en);
    ImGui::PopID();
}

// Draws the drives and, below them, the analysis interval and the language. The edits go straight
// into app.reglages; the result only tells the caller that something has to be saved.
bool carte_lecteurs(Application& app, const TextesReglages& t, bool en) {
    bool change = false;
    theme::CarteSection carte;
    afficher(ui::titre_section(t.titre_lecteurs));
    afficher_replie(legende(t.explication_lecteurs));
    espace_vertical(6);

    // The rows are rebuilt at each frame. A row does not hold its setting: entree is the index of
    // that setting in app.reglages.lecteurs.
    const std::vector<LigneLecteur> lignes = lignes_lecteurs(app.reglages, lister_lecteurs(masque_lecteurs()), en);
    if (debut_grille("##lecteurs", 3, 16, 8)) {
        for (const LigneLecteur& l : lignes) {
            ReglageLecteur& r = app.reglages.lecteurs[l.entree];
            // Each row reuses the identities "actif" and "##seuil"; without this ID, the controls
            // of different drives would be taken for one another.
            ImGui::PushID(static_cast<int>(l.entree));
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            // The |= always evaluates its right side. Written as change || case_a_cocher(...), the
            // box would not be drawn once an earlier control had changed.
            change |= case_a_cocher(texte_gras(l.libelle), r.actif, "actif");
            ImGui::TableSetColumnIndex(1);
            // This style is built by hand, so it must call masquer_texte itself, which texte and
            // legende do for their callers.
            afficher_aligne(TexteStyle{masquer_texte(l.espace), Famille::Proportionnelle, 14, theme::encre_secondaire});
            ImGui::TableSetColumnIndex(2);
            afficher_aligne(texte(t.alerte_sous));
            ImGui::SameLine();
            // Read after the checkbox, so a click on it enables or disables the threshold in the
            // same frame.
            ImGui::BeginDisabled(!r.actif);
            // The field edits a copy. appliquer_glissement then receives the setting, the copy and
            // the same bounds, and its result, not the field's, decides whether there is something
            // to save.
            std::uint64_t seuil = r.seuil_go;
            const std::uint64_t min = seuil_min_go, max = seuil_max_go;
            ImGui::SetNextItemWidth(largeur_glissement);
            if (ui::champ_nombre("##seuil", seuil, min, max, 1.0f, t.suffixe_go))
                change |= appliquer_glissement(r.seuil_go, seuil, min, max);
            ImGui::EndDisabled();
            ImGui::PopID();
        }
        fin_grille();
    }

    espace_vertical(8);
    if (debut_grille("##analyse", 2, 16, 12)) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        afficher_aligne(texte(t.analyse_auto));
        ImGui::TableSetColumnIndex(1);
        afficher_aligne(texte(t.tous_les));
        ImGui::SameLine();
        // Edited through a copy, like the threshold above.
        std::uint32_t jours = app.reglages.intervalle_analyse_jours;
        const std::uint32_t min = intervalle_min_jours, max = intervalle_max_jours;
        ImGui::SetNextItemWidth(largeur_glissement);
        if (ui::champ_nombre("##intervalle", jours, min, max, 0.2f, t.suffixe_jours))
            change |= appliquer_glissement(app.reglages.intervalle_analyse_jours, jours, min, max);

        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        afficher_aligne(texte(t.langue));
        ImGui::TableSetColumnIndex(1);
        // This font stays pushed for the rest of the block, so the closed combo and its open list
        // share it.
        theme::PolicePoussee police(Famille::Proportionnelle, 14);
        // The preview is taken before the list is drawn, so a language picked below appears in it
        // at the next frame.
        const std::string choisie = libelle_langue(app.reglages.langue, en);
        ImGui::SetNextItemWidth(largeur_langue);
        // EndCombo belongs inside this test: ImGui wants it only when BeginCombo returned true,
        // that is, while the list is open.
        if (ImGui::BeginCombo("##langue", choisie.c_str(), 0)) {
            for (const OptionLangue& o : options_langue(en))
                if (ImGui::Selectable(o.libelle.c_str(), o.valeur == app.reglages.langue))
                    change |= choisir_option_langue(app.reglages, o.valeur);
            ImGui::EndCombo();
        }
        fin_grille();
    }
    return change;
}

// The button and the outcome of the test share one line. The outcome is read again from
// app.resultat_test_alertes at each frame, so it stays visible after the click; the pointer is
// dereferenced unchecked and must not be null. When ligne_test_alertes gives no line, the button
// stands alone.
void ligne_test_alerte(Application& app, const TextesReglages& t, bool en) {
    if (ui::bouton_secondaire(t.bouton_test))
        envoyer_alerte_test(app.fenetres.get(), app.lecteur, app.reglages, app.resultat_test_alertes);
    if (const auto ligne = ligne_test_alertes(*app.resultat_test_alertes, en)) {
        ImGui::SameLine();
        afficher_aligne(TexteStyle{masquer_texte(ligne->texte), Famille::Proportionnelle, 14, ligne->couleur});
    }
}

bool carte_alertes(Application& app, const TextesReglages& t, bool en) {
    bool change = false;
    Reglages& r = app.reglages;
    theme::CarteSection carte;
    afficher(ui::titre_section(t.titre_alertes));
    afficher_replie(legende(t.explication_alertes));
    espace_vertical(6);

    if (debut_grille("##canaux", 2, 16, 12)) {
        // Starts a row, writes the channel's name in the first cell and leaves the cursor in the
        // second, where the next control drawn will land.
        const auto ligne = [&](const std::string& nom) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            afficher_aligne(texte(nom));
            ImGui::TableSetColumnIndex(1);
        };

        ligne(t.canal_windows);
        change |= case_a_cocher(texte(t.case_windows), r.notif_windows, "windows");

        ligne(t.canal_pushover);
        ImGui::BeginGroup();
        change |= case_a_cocher(texte(t.case_pushover), r.pushover, "pushover");
        // Tested after the checkbox, so the fields appear or vanish in the frame of the click.
        // Hiding them erases nothing here: the box changes only r.pushover.
        if (r.pushover) {
            champ_secret(t.jeton_pushover, cle_pushover_jeton, app, t, en);
            champ_secret(t.utilisateur_pushover, cle_pushover_utilisateur, app, t, en);
        }
        ImGui::EndGroup();

        ligne(t.canal_ntfy);
        ImGui::BeginGroup();
        change |= case_a_cocher(texte(t.case_ntfy), r.ntfy, "ntfy");
        if (r.ntfy) {
            theme::PolicePoussee police(Famille::Proportionnelle, 14);
            ImGui::SetNextItemWidth(largeur_ntfy);
            // The field writes into r.ntfy_url as the user types; only the save waits.
            ImGui::InputTextWithHint("##ntfy_url", t.exemple_ntfy.c_str(), &r.ntfy_url);
            // Saved when the field is left, not at each key.
            change |= ImGui::IsItemDeactivatedAfterEdit();
        }
        // A second test of r.ntfy, outside the block above, so that the font pushed there is
        // already released.
        if (r.ntfy) champ_secret(t.jeton_ntfy, cle_ntfy_jeton, app, t, en);
        ImGui::EndGroup();

        ligne(t.canal_commande);
        ImGui::BeginGroup();
        change |= case_a_cocher(texte(t.case_commande), r.commande_active, "commande");
        if (r.commande_active) {
            {
                theme::PolicePoussee police(Famille::Monospace, 12);
                // Room for two lines of text plus the frame's padding above and below: with a line
                // height of 12 and a padding of 3, 12 * 2 + 3 * 2 = 30. It must be computed after
                // the font is pushed, since the line height depends on it.
                const float hauteur = ImGui::GetTextLineHeight() * 2 + ImGui::GetStyle().FramePadding.y * 2;
                ImGui::InputTextMultiline("##commande", &r.commande, ImVec2(largeur_commande, hauteur));
                // Asks about the last item drawn, so nothing may be drawn between the field and
                // this call.
                change |= ImGui::IsItemDeactivatedAfterEdit();
            }
            afficher(legende(t.aide_commande));
        }
        ImGui::EndGroup();
        fin_grille();
    }

    espace_vertical(6);
    ligne_test_alerte(app, t, en);
    return change;
}

// Returns nothing, unlike the two cards above: the startup task is read from app.tache, not from
// the settings, so changing it calls for no save of them.
void carte_demarrage(Application& app, const TextesReglages& t) {
    theme::CarteSection carte;
    afficher(ui::titre_section(t.titre_demarrage));
    ImGui::BeginDisabled(!app.admin);
    // The box toggles a copy, and changer_tache_demarrage receives the wanted state. The copy is
    // taken again from app.tache at each frame, so the box falls back to its former state if the
    // change did not reach app.tache.
    bool voulu = app.tache;
    if (case_a_cocher(texte(t.case_demarrage), voulu, "tache")) changer_tache_demarrage(app, voulu);
    ImGui::EndDisabled();
    afficher_replie(legende(t.explication_tache));
    espace_vertical(6);
    afficher_replie(texte(t.droits));
}

void carte_donnees(const TextesReglages& t) {
    theme::CarteSection carte;
    afficher(ui::titre_section(t.titre_donnees));
    // The path is kept unmasked for ouvrir_explorateur; only the text shown goes through the
    // masking of texte_chemin.
    const std::string dossier = trouver_dossier_donnees();
    afficher_replie(texte_chemin(dossier));
    afficher_replie(legende(t.explication_donnees));
    if (ui::bouton_lien(t.ouvrir_dossier)) ouvrir_explorateur(dossier);
}

}  // namespace

void afficher_onglet_reglages(Application& app) {
    // Read once per frame and passed down, so that the texts chosen by en agree across the cards
    // even if the flag changes meanwhile.
    const bool en = anglais.load();
    const TextesReglages t = textes_reglages(en, app.admin);
    bool change = carte_lecteurs(app, t, en);
    espace_vertical(10);
    change |= carte_alertes(app, t, en);
    espace_vertical(10);
    carte_demarrage(app, t);
    espace_vertical(10);
    carte_donnees(t);
    // Runs after all four cards, so several changes in one frame cost a single save.
    if (change) enregistrer_reglages_onglet(app);
}

}  // namespace tolvex
