/*
 * Builds styled texts and draws them with Dear ImGui, along with the buttons, tags and row cards.
 * A text first becomes a TexteStyle value, masked by every builder except texte_chiffres, and a
 * drawing function then pushes its font and colour. Cut labels go through etiquette_tronquee,
 * which reserves the space, and dessiner_coupe, which paints; the four public buttons differ only
 * in the StyleBouton they give to bouton. What a function pushes on ImGui's stacks it pops before
 * returning, fonts by the scope of PolicePoussee. Hover tests concern the last item submitted, so
 * their place right after that item matters.
 */
#include "ui/styles.hpp"

#include <algorithm>

#include <imgui_internal.h>

#include "format/format.hpp"

namespace tolvex::ui {

using theme::PolicePoussee;
using theme::vers_imgui;
using theme::vers_imgui_vec;

namespace {

TexteStyle style(std::string texte, Famille famille, float taille, Couleur couleur) {
    return TexteStyle{std::move(texte), famille, taille, couleur};
}

// The look of one button. fond is read only when cadre is true; without a frame the button is
// drawn as a link.
struct StyleBouton {
    float taille;
    Couleur legende;
    const Couleur* fond;  // null: the theme's button fill
    bool cadre;
};

bool bouton(std::string_view legende, const StyleBouton& s) {
    PolicePoussee police(Famille::Proportionnelle, s.taille);
    ImGui::PushStyleColor(ImGuiCol_Text, vers_imgui_vec(s.legende));
    // Counts the colours pushed so that one pop undoes them all: 1 for a framed button with the
    // theme's fill, 1 + 3 = 4 for a link or a button with its own fill. Each branch also pushes
    // exactly one style variable, hence the single PopStyleVar.
    int couleurs = 1;
    if (!s.cadre) {
        // All three states are made transparent, otherwise the theme's fill would show behind a
        // link on hover or press.
        for (ImGuiCol c : {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive})
            ImGui::PushStyleColor(c, ImVec4(0, 0, 0, 0));
        couleurs += 3;
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    } else {
        if (s.fond) {
            // A colour of its own keeps its fill on hover and press; the
            // border tells the hover.
            for (ImGuiCol c : {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive})
                ImGui::PushStyleColor(c, vers_imgui_vec(*s.fond));
            couleurs += 3;
        }
        ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
    }
    // ImGui::Button reads up to a null character, which a string_view does not guarantee.
    const std::string texte(legende);
    const bool clic = ImGui::Button(texte.c_str());
    if (ImGui::IsItemHovered()) {
        // The border is painted over the button with the same radius of 4 as its frame; a link
        // gets the hand cursor instead.
        if (s.cadre)
            ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                                vers_imgui(theme::bordure_survol), 4.0f, 0, 1.0f);
        else
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(couleurs);
    return clic;
}

// The label cut to largeur; true in coupe when it was cut.
void etiquette_tronquee(const TexteStyle& t, float largeur, bool& coupe) {
    PolicePoussee police(t.famille, t.taille);
    const char* debut = t.texte.data();
    const char* fin = debut + t.texte.size();
    const ImVec2 taille = ImGui::CalcTextSize(debut, fin, false);
    // Taken before Dummy, which moves the cursor. Dummy is the real item, always largeur wide, so
    // the caller's hover test covers the whole width; the text is only painted over it.
    const ImVec2 coin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(largeur, ImGui::GetTextLineHeight()));
    // A text exactly as wide as largeur is not cut: 200 in 200 gives false, 201 gives true.
    coupe = taille.x > largeur;
    dessiner_coupe(t, coin, largeur, taille);
}

void bulle(std::string_view premier, std::string_view second) {
    // Leaves before BeginTooltip, so that no empty box follows the mouse.
    if (premier.empty() && second.empty()) return;
    PolicePoussee police(Famille::Proportionnelle, 14);
    ImGui::BeginTooltip();
    // Wraps at 35 times the font size: 490 for a size of 14.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
    if (!premier.empty()) ImGui::TextUnformatted(premier.data(), premier.data() + premier.size());
    if (!second.empty()) ImGui::TextUnformatted(second.data(), second.data() + second.size());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

}  // namespace

TexteStyle titre_section(std::string_view t) {
    return style(masquer_texte(std::string(t)), Famille::Gras, 18, theme::encre);
}
TexteStyle texte_gras(std::string_view t) {
    return style(masquer_texte(std::string(t)), Famille::Gras, 14, theme::encre);
}
TexteStyle texte(std::string_view t) {
    return style(masquer_texte(std::string(t)), Famille::Proportionnelle, 14, theme::encre);
}
TexteStyle legende(std::string_view t) {
    return style(masquer_texte(std::string(t)), Famille::Proportionnelle, 12, theme::encre_secondaire);
}
TexteStyle texte_chemin(std::string_view t) {
    return style(masquer_texte(std::string(t)), Famille::Monospace, 12, theme::encre_secondaire);
}
TexteStyle texte_chiffres(std::string t, float taille) {
    return style(std::move(t), Famille::Chiffres, taille, theme::encre);
}

void afficher(const TexteStyle& t) {
    PolicePoussee police(t.famille, t.taille);
    ImGui::PushStyleColor(ImGuiCol_Text, vers_imgui_vec(t.couleur));
    // Unlike ImGui::Text, this reads no format, so a % in a name or path is shown as it is.
    ImGui::TextUnformatted(t.texte.data(), t.texte.data() + t.texte.size());
    ImGui::PopStyleColor();
}

void afficher_replie(const TexteStyle& t, float largeur) {
    // ImGui counts the wrap position from the window's left side, not from the cursor: with the
    // cursor at 30 and a largeur of 200, the text wraps at 230. Zero means the right edge of the
    // window or column.
    ImGui::PushTextWrapPos(largeur > 0 ? ImGui::GetCursorPos().x + largeur : 0.0f);
    afficher(t);
    ImGui::PopTextWrapPos();
}

bool afficher_tronque(const TexteStyle& t, float largeur, bool avec_bulle) {
    bool coupe = false;
    etiquette_tronquee(t, largeur, coupe);
    if (avec_bulle && coupe && ImGui::IsItemHovered()) bulle(t.texte, {});
    return coupe;
}

void bulle_texte(std::string_view texte) { bulle(texte, {}); }

void dessiner_coupe(const TexteStyle& t, ImVec2 coin, float largeur, const ImVec2& taille) {
    // The clip goes a quarter of the font size below the line, 3 for a size of 12.
    const ImVec2 oppose(coin.x + largeur, coin.y + ImGui::GetTextLineHeight() + ImGui::GetFontSize() * 0.25f);
    ImGui::PushStyleColor(ImGuiCol_Text, vers_imgui_vec(t.couleur));
    ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), coin, oppose, oppose.x, oppose.x, t.texte.data(),
                              t.texte.data() + t.texte.size(), &taille);
    ImGui::PopStyleColor();
}

ImVec2 mesurer(const TexteStyle& t) {
    // The size depends on the font, so t's own font must be pushed before measuring. The final
    // false below counts any text after ## too, since the labels show it.
    PolicePoussee police(t.famille, t.taille);
    return ImGui::CalcTextSize(t.texte.data(), t.texte.data() + t.texte.size(), false);
}

float largeur_cedante(const char* id_grille, int colonne, float largeur_max, float largeur_min, float disponible) {
    // GetID depends on the current ID stack, so the call must be made under the same stack as
    // BeginTable. On the first frame the table is not found and largeur_max is returned.
    ImGuiTable* grille = ImGui::TableFindByID(ImGui::GetID(id_grille));
    if (!grille || colonne >= grille->ColumnsCount) return largeur_max;
    const float autres =
        grille->ColumnsAutoFitWidth - ImGui::TableGetColumnWidthAuto(grille, &grille->Columns[colonne]);
    // With 300 for the other columns, a maximum of 400 and a minimum of 120, 500 available gives
    // 200, while 380 would leave 80 and so gives 120.
    return std::max(largeur_min, std::min(largeur_max, disponible - autres));
}

bool bouton_principal(std::string_view legende) {
    return bouton(legende, {14, theme::blanc, &theme::sombre, true});
}
bool bouton_danger(std::string_view legende) {
    return bouton(legende, {14, theme::blanc, &theme::danger, true});
}
bool bouton_secondaire(std::string_view legende) {
    return bouton(legende, {14, theme::encre, nullptr, true});
}
bool bouton_lien(std::string_view legende) { return bouton(legende, {12, theme::lien, nullptr, false}); }

void pastille(std::string_view texte, Couleur fond, Couleur encre) {
    PolicePoussee police(Famille::Gras, 12);
    const char* debut = texte.data();
    const char* fin = debut + texte.size();
    const ImVec2 mesure = ImGui::CalcTextSize(debut, fin, false);
    const ImVec2 coin = ImGui::GetCursorScreenPos();
    // Margins of 8 left and right and 2 above and below: a text 40 wide makes a tag 56 wide. The
    // text is offset by the same 8 and 2 further down, and drawn after the fill so as to lie on
    // top.
    const ImVec2 taille(mesure.x + 16, ImGui::GetTextLineHeight() + 4);
    ImGui::Dummy(taille);
    ImDrawList* dessin = ImGui::GetWindowDrawList();
    dessin->AddRectFilled(coin, ImVec2(coin.x + taille.x, coin.y + taille.y), vers_imgui(fond), 10.0f);
    dessin->AddText(ImVec2(coin.x + 8, coin.y + 2), vers_imgui(encre), debut, fin);
}

// Must keep the font and the 16 of margins used by pastille, or the space planned for a tag would
// not match the one drawn.
float largeur_pastille(std::string_view texte) {
    PolicePoussee police(Famille::Gras, 12);
    return ImGui::CalcTextSize(texte.data(), texte.data() + texte.size(), false).x + 16;
}

void carte(float largeur, const TexteStyle& titre, std::string_view sous_titre, std::string_view note) {
    // The group makes title and subtitle a single item for the caller, for instance when it tests
    // hovering.
    ImGui::BeginGroup();
    bool coupe = false;
    etiquette_tronquee(titre, largeur, coupe);
    // Must come before the subtitle, which becomes the last item. A title shown whole with an
    // empty note gives two empty texts, and bulle then shows nothing.
    if (ImGui::IsItemHovered()) bulle(coupe ? std::string_view(titre.texte) : std::string_view(), note);
    if (!sous_titre.empty()) {
        etiquette_tronquee(texte_chemin(sous_titre), largeur, coupe);
        // Shown whether the subtitle was cut or not; the raw argument has to be masked again here.
        if (ImGui::IsItemHovered()) bulle(masquer_texte(std::string(sous_titre)), {});
    }
    ImGui::EndGroup();
}

}  // namespace tolvex::ui
