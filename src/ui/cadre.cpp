/*
 * Draws the window's frame: one undecorated ImGui window over the main viewport, holding the top
 * bar, the tab row, a message strip when there is a message, and a scrolling area for the selected
 * tab. The vue_ functions decide texts, colours and fractions; the code here measures and places
 * them, often by screen position from the right edge. Clicks on the tab row change the Application
 * before the area below is drawn, so the new tab or drive appears in the same frame. Shared
 * analysis state is copied under its locks before anything is drawn from it.
 */
#include "ui/cadre.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <initializer_list>
#include <optional>

#include <imgui.h>
#include <imgui_internal.h>

#include "analyse/analyses.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"
#include "format/format.hpp"
#include "systeme/systeme.hpp"
#include "theme/theme.hpp"
#include "ui/onglets.hpp"
#include "ui/styles.hpp"
#include "ui/vue_cadre.hpp"

namespace tolvex {

using theme::Famille;
using theme::PolicePoussee;
using theme::vers_imgui;
using theme::vers_imgui_vec;
using ui::afficher;
using ui::legende;
using ui::mesurer;
using ui::texte;
using ui::texte_chiffres;
using ui::texte_gras;
using ui::TexteStyle;

namespace {

// A full-width panel: its fill (and border) drawn behind its content; the
// next panel starts right below it.
class Bande {
public:
    // The left edge and width come from the window, not from the cursor, so the fill ignores any
    // indentation; only the top follows the cursor. The panel lasts as long as the object: a
    // caller with work left after it closes it with a block, as afficher_bandeau_message does.
    Bande(theme::Couleur fond, float gauche, float droite, float haut, float bas, bool bordure)
        : encadre_(ImVec2(ImGui::GetCurrentWindow()->Pos.x, ImGui::GetCursorScreenPos().y),
                   ImGui::GetCurrentWindow()->Size.x,
                   {fond, bordure ? std::optional(theme::bordure) : std::nullopt, 0, gauche, droite, haut, bas, false}) {}

private:
    theme::Encadre encadre_;
};

// In screen coordinates, like the positions given to SetCursorScreenPos.
float bord_droit() { return ImGui::GetCurrentWindow()->WorkRect.Max.x; }

// The width ImGui gives a button with this text: 50 pixels of text and a padding of 4 make 58.
// Right-aligned buttons rely on it, since a wrong width would leave them short of the edge or past
// it.
float largeur_bouton(const TexteStyle& t) { return mesurer(t).x + ImGui::GetStyle().FramePadding.x * 2; }

// A spinner in a square of the given side. The Dummy reserves the room, as drawing on the list
// does not move the cursor. The arc covers 4.2 of about 6.28 radians and its start turns by 6
// radians a second, roughly one turn a second, but it moves only when a frame is drawn: at the 250
// ms repaint it jumps 1.5 radians.
void roue(float hauteur) {
    const ImVec2 coin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(hauteur, hauteur));
    // The 2 pixels taken off leave room for half the 2.5 stroke: a side of 18 gives a radius of 7
    // and an outer edge at 8.25, inside the 9 available.
    const float rayon = hauteur * 0.5f - 2.0f;
    const ImVec2 centre(coin.x + hauteur * 0.5f, coin.y + hauteur * 0.5f);
    const float debut = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList* dessin = ImGui::GetWindowDrawList();
    dessin->PathClear();
    dessin->PathArcTo(centre, rayon, debut, debut + 4.2f, 24);
    dessin->PathStroke(vers_imgui(theme::encre_secondaire), 0, 2.5f);
}

// A text in the default family at a size and colour, masked.
TexteStyle texte_simple(std::string_view t, float taille, theme::Couleur couleur) {
    return TexteStyle{masquer_texte(std::string(t)), Famille::Proportionnelle, taille, couleur};
}

// The tallest the analysis block gets, running or not, with the lines
// these rights and this mode can show: the top bar keeps that height, so
// the panels below stay put when an analysis starts or ends.
float hauteur_bloc_analyse(bool admin, bool demo) {
    const float espacement = ImGui::GetStyle().ItemSpacing.y;
    float bouton = 0;
    {
        // GetFrameHeight follows the current font, so the button's own size is pushed while it is
        // read.
        PolicePoussee police(Famille::Proportionnelle, 14);
        bouton = ImGui::GetFrameHeight();
    }
    // One small line together with the spacing that separates it from the line above.
    const float ligne = mesurer(legende("A")).y + espacement;
    // While running: a row as high as the button or the 18-pixel spinner, then the title, then the
    // counters.
    const float en_cours = std::max(bouton, 18.0f) + espacement + mesurer(texte_gras("A")).y + ligne;
    // The last analysis, its unreadable folders, the missing rights.
    const int lignes = 1 + (demo ? 0 : 1) + (admin || demo ? 0 : 1);
    // At rest, the button and its lines: one in demo mode, two with administrator rights, three
    // without. The larger of the two states wins.
    return std::max(en_cours, bouton + ligne * static_cast<float>(lignes));
}

// Depends on where the cursor stands: call it once the cursor is at the bar's left end.
float largeur_barre_disponible() { return largeur_barre(ImGui::GetContentRegionAvail().x); }

// Places the next item so that it ends at the right edge.
void aligner_a_droite(float largeur) {
    // Only x changes, so the item stays on the line the cursor had reached.
    ImGui::SetCursorScreenPos(ImVec2(bord_droit() - largeur, ImGui::GetCursorScreenPos().y));
}

// The drives between the tabs' end and the right edge: their buttons when
// they fit, otherwise one drop-down showing the selected drive. The drive
// clicked, if any.
std::optional<std::string> afficher_selecteur(const Application& app, const std::vector<std::string>& lecteurs,
                                              float fin_onglets, float haut, float hauteur_rangee,
                                              RangeeOnglets& rangee, bool en) {
    constexpr float espacement = 4;
    constexpr float taille = 13;
    std::vector<VueBoutonLecteur> boutons;
    std::vector<float> largeurs;
    float total = 0, plus_large = 0;
    std::size_t choisi = 0;
    // Measures before placing anything. total adds the widths as drawn, bold for the selected
    // drive; plus_large measures each label in bold, since any of them may become the one shown in
    // the drop-down, whose width then does not depend on the selection.
    for (std::size_t i = 0; i < lecteurs.size(); ++i) {
        boutons.push_back(vue_bouton_lecteur(lecteurs[i], app.lecteur, espace_disque(lecteurs[i]).first,
                                             trouver_seuil(app.reglages, lecteurs[i]), en));
        const VueBoutonLecteur& b = boutons.back();
        largeurs.push_back(largeur_bouton(TexteStyle{b.texte, b.gras ? Famille::Gras : Famille::Proportionnelle, taille}));
        plus_large = std::max(plus_large, largeur_bouton(TexteStyle{b.texte, Famille::Gras, taille}));
        total += largeurs.back();
        if (b.choisi) choisi = i;
    }
    // Gaps lie between buttons: widths of 60, 60 and 80 give 200 + 2 * 4 = 208. The list must not
    // be empty, or size() - 1 would wrap round; the caller asks for a selector from two drives up.
    total += espacement * static_cast<float>(boutons.size() - 1);
    const TexteStyle etiquette = legende(en ? "Drive" : "Lecteur");
    const ImVec2 m = mesurer(etiquette);
    float hauteur_cadre = 0;
    {
        PolicePoussee police(Famille::Proportionnelle, taille);
        hauteur_cadre = ImGui::GetFrameHeight();
    }
    // The room runs from the tabs' end to the right edge. The drop-down needs one frame height
    // more than its widest label, for the square arrow at its end.
    const PlaceSelecteur place = placer_selecteur(bord_droit() - fin_onglets, m.x, total, plus_large + hauteur_cadre,
                                                  hauteur_cadre * 2, espacement);
    rangee.liste = place.liste;
    // The selector is set against the right edge, and its label, when there is room, goes to the
    // left of it.
    float x = bord_droit() - place.largeur;
    if (place.etiquette) {
        const float x_etiquette = x - espacement - m.x;
        ImGui::SetCursorScreenPos(ImVec2(x_etiquette, haut + (hauteur_rangee - m.y) / 2));
        afficher(etiquette);
        // rangee records the horizontal extent of what is placed, label included, and goes back to
        // the caller of afficher_barre_onglets.
        rangee.selecteur.emplace_back(x_etiquette, x_etiquette + m.x);
    }
    const float y = haut + (hauteur_rangee - hauteur_cadre) / 2;
    // Pushes the drive's look and returns how many colours have to be popped: the backgrounds plus
    // the text, so 4 for a button and 6 for the drop-down. The style variables are always 2. The
    // hovered and active colours equal the resting one, so the look does not change under the
    // pointer.
    const auto couleurs = [](const VueBoutonLecteur& b, std::initializer_list<ImGuiCol> fonds) {
        for (ImGuiCol c : fonds) ImGui::PushStyleColor(c, vers_imgui_vec(b.fond));
        ImGui::PushStyleColor(ImGuiCol_Text, vers_imgui_vec(b.encre));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 12.0f);
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
        return static_cast<int>(fonds.size()) + 1;
    };
    std::optional<std::string> clic;
    if (!place.liste) {
        for (std::size_t i = 0; i < boutons.size(); ++i) {
            const VueBoutonLecteur& b = boutons[i];
            PolicePoussee police(b.gras ? Famille::Gras : Famille::Proportionnelle, taille);
            ImGui::SetCursorScreenPos(ImVec2(x, y));
            const int n = couleurs(b, {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive});
            // Keeps buttons apart even if two labels read the same, since ImGui derives an item's
            // identity from its label.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Button(b.texte.c_str())) clic = lecteurs[i];
            ImGui::PopID();
            if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            ImGui::PopStyleVar(2);
            ImGui::PopStyleColor(n);
            rangee.selecteur.emplace_back(x, x + largeurs[i]);
            // Positions are computed from the measured widths, not left to SameLine, so the row
            // ends exactly where placer_selecteur was told it would.
            x += largeurs[i] + espacement;
        }
        return clic;
    }
    // The drop-down looks like the selected drive's button.
    const VueBoutonLecteur& courant = boutons[choisi];
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    ImGui::SetNextItemWidth(place.largeur);
    bool ouverte = false;
    {
        PolicePoussee police(Famille::Gras, taille);
        const int n = couleurs(courant, {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive,
                                         ImGuiCol_Button, ImGuiCol_ButtonHovered});
        // The style is popped right after this call, open or not, so that the list's entries do
        // not take the look of the closed control.
        ouverte = ImGui::BeginCombo("##lecteurs", courant.texte.c_str(), ImGuiComboFlags_HeightLarge);
        ImGui::PopStyleVar(2);
        ImGui::PopStyleColor(n);
    }
    rangee.selecteur.emplace_back(x, x + place.largeur);
    if (ouverte) {
        for (std::size_t i = 0; i < boutons.size(); ++i) {
            const VueBoutonLecteur& b = boutons[i];
            PolicePoussee police(b.gras ? Famille::Gras : Famille::Proportionnelle, taille);
            // An entry keeps the alert colour its button would have.
            ImGui::PushStyleColor(ImGuiCol_Text, vers_imgui_vec(b.alerte ? theme::danger : theme::encre));
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(b.texte.c_str(), b.choisi)) clic = lecteurs[i];
            // Opens the list with the selected drive in view and ready for the keyboard.
            if (b.choisi) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
            ImGui::PopStyleColor();
        }
        // Goes with a BeginCombo that returned true; a closed drop-down must not reach it.
        ImGui::EndCombo();
    }
    return clic;
}

}  // namespace

void espace_vertical(float h) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + h); }

void afficher_panneaux(Application& app) {
    const ImGuiViewport* vue = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vue->WorkPos);
    ImGui::SetNextWindowSize(vue->WorkSize);
    // Begin reads these three, so they are pushed before it and popped right after: the window
    // fills the viewport edge to edge, and its contents get the ordinary style back.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    const ImGuiWindowFlags drapeaux = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                      ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::Begin("##tolvex", nullptr, drapeaux);
    ImGui::PopStyleVar(3);

    // The tab row comes before the scroll area because it may change the tab, the drive and the
    // data the area shows.
    afficher_barre_haute(app);
    afficher_barre_onglets(app);
    if (app.message) afficher_bandeau_message(app);

    ImGui::PushStyleColor(ImGuiCol_ChildBg, vers_imgui_vec(theme::fond_panneau));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(20, 16));
    // A scroll area of its own per tab, so that each opens where it was left.
    ImGui::PushID(app.onglet <= onglet_reglages ? app.onglet : onglet_bilan);
    // A child without a border ignores WindowPadding unless this flag is given; the 20 by 16
    // margin pushed above depends on it.
    ImGui::BeginChild("##central", ImVec2(0, 0), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
    // ImGui keeps sending the wheel to the area it last scrolled until the
    // pointer moves: not to another tab's, hidden now.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Same parent but not the current window means another tab's area. An area nested inside this
    // tab has the tab as its parent, so it keeps the wheel.
    if (g.WheelingWindow && g.WheelingWindow->ParentWindow == g.CurrentWindow->ParentWindow &&
        g.WheelingWindow != g.CurrentWindow)
        g.WheelingWindow = nullptr;
    afficher_onglet(app);
    ImGui::EndChild();
    ImGui::PopID();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();

    ImGui::End();
}

void afficher_barre_haute(Application& app) {
    const bool en = anglais.load();
    const auto [libre, total] = espace_disque(app.lecteur);
    const VueEspace v = vue_espace(app.lecteur, libre, total, trouver_seuil(app.reglages, app.lecteur), en);

    Bande bande(theme::blanc, 20, 20, 14, 14, true);
    // Kept so that the analysis block, drawn last, can start again at the panel's top.
    const float haut = ImGui::GetCursorScreenPos().y;

    ImGui::BeginGroup();
    afficher(legende(v.titre));
    afficher(texte_chiffres(v.libre_go, 40).en(v.couleur_libre));
    ImGui::SameLine();
    // The unit and the small line under it form a group, so that they stack beside the large
    // figure instead of wrapping below it; the 10 pixels lower them against it.
    ImGui::BeginGroup();
    espace_vertical(10);
    afficher(texte_gras(v.unite));
    afficher(legende(v.sur));
    ImGui::EndGroup();
    ImGui::EndGroup();

    ImGui::SameLine(0, ImGui::GetStyle().ItemSpacing.x + 24);
    ImGui::BeginGroup();
    espace_vertical(22);
    // Read after SameLine and inside the group, when the cursor stands right of the figures: the
    // width left depends on it.
    const float largeur = largeur_barre_disponible();
    const ImVec2 coin = ImGui::GetCursorScreenPos();
    // Reserves the bar's place in the layout; the rectangles below are only painted over it.
    ImGui::Dummy(ImVec2(largeur, 16));
    ImDrawList* dessin = ImGui::GetWindowDrawList();
    dessin->AddRectFilled(coin, ImVec2(coin.x + largeur, coin.y + 16), vers_imgui(theme::neutre), 4.0f);
    // An empty share draws no fill. With a width of 400, a fraction of 0.75 fills 300 pixels.
    if (v.fraction > 0)
        dessin->AddRectFilled(coin, ImVec2(coin.x + largeur * static_cast<float>(v.fraction), coin.y + 16),
                              vers_imgui(v.couleur_barre), 4.0f);
    if (v.marqueur) {
        // The threshold is a fraction of the bar's width too. Its line runs from 4 pixels above
        // the 16-pixel bar to 4 below, so it shows on the filled and the empty part alike.
        const float x = coin.x + largeur * static_cast<float>(*v.marqueur);
        dessin->AddLine(ImVec2(x, coin.y - 4), ImVec2(x, coin.y + 20), vers_imgui(theme::danger), 2.0f);
    }
    afficher(legende(v.occupes));
    ImGui::EndGroup();

    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, haut));
    afficher_bloc_analyse(app);
}

// First gathers its input from the shared state, then lets vue_bloc_analyse turn it into texts,
// then lays these out against the right edge.
void afficher_bloc_analyse(Application& app) {
    const bool en = anglais.load();
    EtatAnalyses& etat = etat_analyses();
    EntreeBlocAnalyse e;
    // Read once: the input and the layout follow the same answer even if the analysis ends during
    // the frame.
    e.en_cours = etat.en_cours.load();
    e.lecteur = app.lecteur;
    e.admin = app.admin;
    e.demo = mode_demo.load();
    if (e.en_cours) {
        {
            // Two locks taken one after the other, not nested. The drive, the queue and the
            // counters may thus come from slightly different moments, which matters little for a
            // progress display.
            std::lock_guard verrou(etat.verrou_lecteur);
            e.lecteur_en_cours = etat.lecteur_en_cours;
        }
        {
            std::lock_guard verrou(etat.verrou_file);
            e.en_attente = etat.file_attente.size();
        }
        e.fichiers = etat.progression.fichiers.load();
        e.octets = etat.progression.octets.load();
    } else {
        // The pointer is good only under this lock, so the three values needed are copied out.
        // With no analysis of the drive, derniere stays empty.
        std::lock_guard verrou(etat.verrou_resultats);
        if (const Analyse* a = analyse_du_lecteur(etat, app.lecteur))
            e.derniere = EntreeBlocAnalyse::Derniere{a->date, a->duree, a->illisibles};
    }
    // The locks are released by now, so the buttons below call arreter_analyses and
    // lancer_analyses without holding one.
    const VueBlocAnalyse v = vue_bloc_analyse(e, en);

    ImGui::BeginGroup();
    const float haut = ImGui::GetCursorScreenPos().y;
    if (v.en_cours) {
        // Right to left: the button at the edge, the spinner before it.
        const float bouton = largeur_bouton(TexteStyle{v.bouton_arreter});
        const float hauteur_bouton = ImGui::GetFrameHeight();
        const float espacement = ImGui::GetStyle().ItemSpacing.x;
        // The row's start is kept because the spinner moves the cursor, and the button has to
        // return to the same height.
        const ImVec2 ligne = ImGui::GetCursorScreenPos();
        // Centres the 18-pixel spinner on the button: a height of 24 lowers it by 3, and a button
        // shorter than 18 does not lift it above the row.
        ImGui::SetCursorScreenPos(
            ImVec2(bord_droit() - bouton - espacement - 18, ligne.y + std::max(0.0f, (hauteur_bouton - 18) / 2)));
        roue(18);
        ImGui::SameLine();
        ImGui::SetCursorScreenPos(ImVec2(bord_droit() - bouton, ligne.y));
        if (ui::bouton_secondaire(v.bouton_arreter)) arreter_analyses();
        const TexteStyle titre = texte_gras(v.titre);
        // Repeated for each line, since each has its own width and drawing one sends the cursor
        // back to the left.
        aligner_a_droite(mesurer(titre).x);
        afficher(titre);
        const TexteStyle compteurs = legende(v.compteurs);
        aligner_a_droite(mesurer(compteurs).x);
        afficher(compteurs);
    } else {
        aligner_a_droite(largeur_bouton(TexteStyle{v.bouton_analyser}));
        if (ui::bouton_principal(v.bouton_analyser)) lancer_analyses({app.lecteur});
        for (const std::optional<std::string>& ligne :
             {std::optional<std::string>(v.derniere), v.illisibles}) {
            // An absent line takes no room here; the height reserved at the end makes up for it.
            if (!ligne) continue;
            const TexteStyle t = legende(*ligne);
            aligner_a_droite(mesurer(t).x);
            afficher(t);
        }
        if (v.sans_droits) {
            const TexteStyle t = legende(*v.sans_droits).en(theme::ambre);
            aligner_a_droite(mesurer(t).x);
            afficher(t);
        }
    }
    ImGuiWindow* fenetre = ImGui::GetCurrentWindow();
    // Extends the group down to the reserved height. It has to come before EndGroup, which takes
    // the group's size from CursorMaxPos, and it never shrinks a taller block.
    fenetre->DC.CursorMaxPos.y = std::max(fenetre->DC.CursorMaxPos.y, haut + hauteur_bloc_analyse(e.admin, e.demo));
    ImGui::EndGroup();
}

// Draws the whole row from the state as it was, keeps the clicks in clic and lecteur_choisi, and
// applies them once the row is finished, so that the row does not mix two states. Returns the
// extents of the tabs and of the selector.
RangeeOnglets afficher_barre_onglets(Application& app) {
    const bool en = anglais.load();
    RangeeOnglets rangee;
    const std::vector<std::string> libelles = libelles_onglets(compter_a_nettoyer(app.etats), en);
    // An unknown tab number lights the first tab, as afficher_panneaux and afficher_onglet fall
    // back to it.
    const std::uint8_t courant = app.onglet <= onglet_reglages ? app.onglet : onglet_bilan;
    std::optional<std::uint8_t> clic;
    std::optional<std::string> lecteur_choisi;

    Bande bande(theme::blanc, 14, 14, 0, 0, false);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
    const float haut = ImGui::GetCursorScreenPos().y;
    constexpr float hauteur_onglet = 38;
    const ImVec2 marge = ImGui::GetStyle().FramePadding;

    for (std::uint8_t i = 0; i < libelles.size(); ++i) {
        const bool actif = i == courant;
        const TexteStyle t = actif ? texte_gras(libelles[i]) : texte_simple(libelles[i], 14, theme::encre_secondaire);
        const ImVec2 m = mesurer(t);
        // At least 38 pixels high, more if the font needs it; the text is then centred by hand.
        const ImVec2 taille(m.x + marge.x * 2, std::max(hauteur_onglet, m.y + marge.y * 2));
        const ImVec2 coin = ImGui::GetCursorScreenPos();
        ImGui::PushID(i);
        // The identity comes from the index, not from the label, which carries a count and changes
        // with the language: a click begun before such a change still ends on the same tab.
        if (ImGui::InvisibleButton("##onglet", taille)) clic = i;
        ImGui::PopID();
        rangee.onglets.emplace_back(coin.x, coin.x + taille.x);
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImDrawList* dessin = ImGui::GetWindowDrawList();
        {
            PolicePoussee police(t.famille, t.taille);
            dessin->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                            ImVec2(coin.x + (taille.x - m.x) / 2, coin.y + (taille.y - m.y) / 2),
                            vers_imgui(t.couleur), t.texte.data(), t.texte.data() + t.texte.size());
        }
        // The 3-pixel line is centred 1.5 above the tab's bottom, so it covers its last three
        // pixels.
        if (actif)
            dessin->AddLine(ImVec2(coin.x, coin.y + taille.y - 1.5f), ImVec2(coin.x + taille.x, coin.y + taille.y - 1.5f),
                            vers_imgui(theme::sombre), 3.0f);
        // Also runs after the last tab, which leaves the cursor 14 pixels past it on the same row:
        // fin_onglets is read from there.
        ImGui::SameLine(0, 4 + 10);
    }

    // The selector is placed by hand within the tabs' height; ImGui would
    // still count its label a full line below the row.
    ImGuiWindow* fenetre = ImGui::GetCurrentWindow();
    // Taken before the selector is drawn, to be put back after it.
    const float bas_onglets = fenetre->DC.CursorMaxPos.y;
    const float fin_onglets = ImGui::GetCursorScreenPos().x;
    const std::vector<std::string> lecteurs = lecteurs_selecteur(app.reglages, app.lecteur);
    // A single drive leaves nothing to choose.
    if (lecteurs.size() >= 2)
        lecteur_choisi = afficher_selecteur(app, lecteurs, fin_onglets, haut, hauteur_onglet, rangee, en);
    // The row's height is the tabs' whatever the selector did with the cursor.
    fenetre->DC.CursorMaxPos.y = bas_onglets;
    // Returns to the row's top and submits an empty item of the tabs' height, so that the layout
    // ends the line there wherever the selector left the cursor.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, haut));
    ImGui::Dummy(ImVec2(0, hauteur_onglet));
    ImGui::PopStyleVar();

    if (clic) {
        app.onglet = *clic;
        // Another program run may have added readings since; with an unchanged stamp this costs no
        // read.
        if (*clic == onglet_historique) recharger_historique(app);
    }
    // Picking the drive already shown does nothing. Otherwise the drive is set first, as the
    // refresh reads it: "D:" gives the folder "D:\" and the comparison goes back to the reading
    // before the last.
    if (lecteur_choisi && *lecteur_choisi != app.lecteur) {
        app.lecteur = *lecteur_choisi;
        app.racine = app.lecteur + "\\";
        rafraichir_donnees(app, true);
        // A drive with results in memory is shown at once; one without is analysed, and the count
        // of finished analyses then brings the refresh.
        if (!a_une_analyse(app.lecteur)) lancer_analyses({app.lecteur});
    }
    return rangee;
}

void afficher_bandeau_message(Application& app) {
    if (!app.message) return;
    const bool en = anglais.load();
    // Outlives the panel's block, so that the message is dropped after the panel is closed and the
    // strip is gone from the next frame.
    bool fermer = false;
    {
        Bande bande(app.message_ok ? theme::fond_vert : theme::fond_danger, 20, 20, 8, 8, false);
        const ImVec2 debut = ImGui::GetCursorScreenPos();
        const std::string legende_fermer = en ? "Close" : "Fermer";
        const float largeur = mesurer(TexteStyle{legende_fermer, Famille::Proportionnelle, 12}).x +
                              ImGui::GetStyle().FramePadding.x * 2;
        // Each line cut before the button; the whole message on hover.
        const float place = std::max(1.0f, bord_droit() - largeur - ImGui::GetStyle().ItemSpacing.x - debut.x);
        const TexteStyle message = texte(*app.message);
        bool coupe = false;
        ImGui::BeginGroup();
        // Cuts the text at its line breaks: "a\nb" draws "a", drops two characters, draws "b" and
        // stops as no break is left. With fin at npos, substr takes the whole rest.
        for (std::string_view reste = message.texte;;) {
            const std::size_t fin = reste.find('\n');
            // The |= calls the function for each line; a short-circuiting || would stop drawing
            // after the first line cut.
            coupe |= ui::afficher_tronque(TexteStyle{std::string(reste.substr(0, fin)), message.famille,
                                                     message.taille, message.couleur},
                                          place, false);
            if (fin == std::string_view::npos) break;
            reste.remove_prefix(fin + 1);
        }
        ImGui::EndGroup();
        // Has to follow EndGroup directly, as the hover test concerns the last item, here all the
        // lines together. A message shown in full needs no tooltip.
        if (coupe && ImGui::IsItemHovered()) ui::bulle_texte(message.texte);
        ImGui::SameLine();
        ImGui::SetCursorScreenPos(ImVec2(bord_droit() - largeur, debut.y));
        fermer = ui::bouton_lien(legende_fermer);
    }
    if (fermer) app.message.reset();
}

// Growth, Explorer and the overview need an analysis of the drive and give way to a notice without
// one; the catalogue, the history and the settings are drawn in either case.
void afficher_onglet(Application& app) {
    switch (app.onglet) {
        case onglet_croissance:
            if (afficher_sans_analyse(app)) return;
            afficher_onglet_croissance(app);
            return;
        case onglet_explorer:
            if (afficher_sans_analyse(app)) return;
            afficher_onglet_explorer(app);
            return;
        case onglet_catalogue:
            afficher_onglet_catalogue(app);
            return;
        case onglet_historique:
            afficher_onglet_historique(app);
            return;
        case onglet_reglages:
            afficher_onglet_reglages(app);
            return;
        // Also takes any number outside the known tabs.
        default:
            if (afficher_sans_analyse(app)) return;
            afficher_onglet_bilan(app);
    }
}

// Returns true when it has drawn the notice in place of the tab, in which case the caller stops
// there.
bool afficher_sans_analyse(Application& app) {
    if (a_une_analyse(app.lecteur)) return false;
    const VueSansAnalyse v = vue_sans_analyse(app.lecteur, est_lecteur_occupe(app.lecteur), anglais.load());
    // Frames what follows until the function returns, so it has to be declared before the two
    // texts.
    theme::CarteSection carte;
    afficher(texte_gras(v.titre));
    afficher(texte(v.texte));
    return true;
}

}  // namespace tolvex
