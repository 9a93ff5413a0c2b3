#include "theme/theme.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include <imgui_internal.h>

#include "commun/chemin.hpp"
#include "commun/environnement.hpp"

// Both builds carry every code point in one ImWchar (names beyond U+FFFF).
static_assert(sizeof(ImWchar) == 4, "Dear ImGui must be built with IMGUI_USE_WCHAR32");

namespace tolvex::theme {

namespace {

// Every character the texts use: Latin-1 (no-break space, « », ·, accents),
// Latin Extended-A, general punctuation (U+202F, U+2026, U+203A, dashes,
// quotes), arrows, U+2212, ≤ ≥, and U+FFFD for undecodable names.
const ImWchar plages_glyphes[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20AC, 0x20AC, 0x2190, 0x2193,
    0x2212, 0x2212, 0x2264, 0x2265, 0xFFFD, 0xFFFD, 0,
};

// ImGui 1.86 needs one atlas font per family and size: the sizes the window uses.
const std::vector<float> tailles_proportionnelle{11, 12, 13, 14};
const std::vector<float> tailles_gras{12, 14, 18};
const std::vector<float> tailles_chiffres{14, 15, 16, 40};
const std::vector<float> tailles_mono{12};

struct PoliceConstruite {
    Famille famille;
    float taille;
    ImFont* police;
};

// What one atlas was built from: its fonts keep pointing into these bytes.
struct Registre {
    DefinitionsPolices definitions;
    std::vector<PoliceConstruite> polices;
};

std::map<ImFontAtlas*, std::unique_ptr<Registre>>& registres() {
    static std::map<ImFontAtlas*, std::unique_ptr<Registre>> r;
    return r;
}

ImFont* construire_police(ImFontAtlas& atlas, DefinitionsPolices& definitions,
                          const std::vector<std::string>& cles, float taille) {
    ImFont* police = nullptr;
    for (const std::string& cle : cles) {
        auto it = definitions.donnees.find(cle);
        if (it == definitions.donnees.end() || it->second.empty()) continue;
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        config.MergeMode = police != nullptr;
        config.OversampleH = taille >= 24 ? 1 : 3;
        std::snprintf(config.Name, sizeof config.Name, "%s %.0f", cle.c_str(), taille);
        ImFont* f = atlas.AddFontFromMemoryTTF(it->second.data(), static_cast<int>(it->second.size()),
                                               taille, &config, plages_glyphes);
        if (!police) police = f;
    }
    if (!police) {
        // Not even the default fonts: ImGui's built-in one.
        ImFontConfig config;
        config.SizePixels = taille;
        police = atlas.AddFontDefault(&config);
    }
    return police;
}

std::vector<std::uint8_t> lire_fichier(const std::filesystem::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return {};
    std::vector<std::uint8_t> octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return {};
    return octets;
}

}  // namespace

std::string dossier_polices(const std::optional<std::string>& windir) {
    return joindre_chemin(windir.value_or("C:\\Windows"), "Fonts");
}

std::string dossier_polices() { return dossier_polices(lire_variable("WINDIR")); }

bool charger_police(std::string_view dossier, DefinitionsPolices& definitions,
                    std::string_view cle, std::string_view fichier) {
    std::vector<std::uint8_t> octets = lire_fichier(chemin_natif(joindre_chemin(dossier, fichier)));
    if (octets.empty()) return false;
    definitions.donnees[std::string(cle)] = std::move(octets);
    return true;
}

DefinitionsPolices construire_definitions(std::string_view dossier) {
    DefinitionsPolices definitions = definitions_par_defaut();
    const std::vector<std::string> proportionnelle = definitions.familles[Famille::Proportionnelle];

    const bool ui = charger_police(dossier, definitions, "ui", "segoeui.ttf");
    const bool ui_gras = charger_police(dossier, definitions, "ui-gras", "seguisb.ttf");
    const bool chiffres = charger_police(dossier, definitions, "chiffres", "bahnschrift.ttf");
    const bool mono = charger_police(dossier, definitions, "mono", "CascadiaMono.ttf");

    auto devant = [](std::string cle, std::vector<std::string> liste) {
        liste.insert(liste.begin(), std::move(cle));
        return liste;
    };
    if (ui) definitions.familles[Famille::Proportionnelle] = devant("ui", proportionnelle);
    if (mono) definitions.familles[Famille::Monospace] = devant("mono", definitions.familles[Famille::Monospace]);
    definitions.familles[Famille::Gras] = ui_gras ? devant("ui-gras", proportionnelle) : proportionnelle;
    definitions.familles[Famille::Chiffres] = chiffres ? devant("chiffres", proportionnelle) : proportionnelle;
    return definitions;
}

const std::vector<float>& tailles_construites(Famille famille) {
    switch (famille) {
        case Famille::Gras: return tailles_gras;
        case Famille::Chiffres: return tailles_chiffres;
        case Famille::Monospace: return tailles_mono;
        case Famille::Proportionnelle: break;
    }
    return tailles_proportionnelle;
}

void installer_theme(ImGuiContext* contexte) {
    ImGuiContext* precedent = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(contexte);
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas& atlas = *io.Fonts;

    auto registre = std::make_unique<Registre>();
    registre->definitions = construire_definitions(dossier_polices());
    atlas.Clear();
    for (Famille f : {Famille::Proportionnelle, Famille::Gras, Famille::Chiffres, Famille::Monospace}) {
        for (float taille : tailles_construites(f))
            registre->polices.push_back(
                {f, taille, construire_police(atlas, registre->definitions, registre->definitions.familles[f], taille)});
    }
    atlas.Build();
    registres()[&atlas] = std::move(registre);
    io.FontDefault = police(Famille::Proportionnelle, 14);

    // Light whatever the system's setting, then our values over it.
    ImGui::StyleColorsLight(&ImGui::GetStyle());
    appliquer_style(ImGui::GetStyle());
    ImGui::SetCurrentContext(precedent ? precedent : contexte);
}

void appliquer_style(ImGuiStyle& style) {
    style.ItemSpacing = ImVec2(10, 8);
    // ImGui pads every framed widget alike: buttons, fields, combo boxes.
    style.FramePadding = ImVec2(12, 5);
    style.WindowBorderSize = 1;
    style.PopupBorderSize = 1;
    style.FrameBorderSize = 1;
    style.FrameRounding = 4;

    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = vers_imgui_vec(encre);
    // Panels are full-window ImGui windows; dialogs are popups.
    c[ImGuiCol_WindowBg] = vers_imgui_vec(fond_panneau);
    c[ImGuiCol_PopupBg] = vers_imgui_vec(fond_fenetre);
    c[ImGuiCol_Border] = vers_imgui_vec(bordure);
    c[ImGuiCol_Separator] = vers_imgui_vec(bordure);
    c[ImGuiCol_TableRowBgAlt] = vers_imgui_vec(fond_leger);
    c[ImGuiCol_FrameBg] = vers_imgui_vec(fond_extreme);
    c[ImGuiCol_ScrollbarBg] = vers_imgui_vec(fond_extreme);
    c[ImGuiCol_TextSelectedBg] = vers_imgui_vec(fond_selection);
    c[ImGuiCol_Header] = vers_imgui_vec(fond_selection);
    c[ImGuiCol_NavHighlight] = vers_imgui_vec(trait_selection);
    c[ImGuiCol_Button] = vers_imgui_vec(neutre);
    c[ImGuiCol_ButtonHovered] = vers_imgui_vec(fond_survol);
    c[ImGuiCol_ButtonActive] = vers_imgui_vec(fond_presse);
}

ImFont* police(Famille famille, float taille) {
    if (!ImGui::GetCurrentContext()) return nullptr;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    auto it = registres().find(atlas);
    if (it == registres().end()) return nullptr;
    ImFont* meilleure = nullptr;
    float ecart = 0;
    for (const auto& p : it->second->polices) {
        if (p.famille != famille) continue;
        const float e = std::fabs(p.taille - taille);
        if (!meilleure || e < ecart) {
            meilleure = p.police;
            ecart = e;
        }
    }
    // An atlas rebuilt since (another context at the same address) is not ours.
    if (meilleure && !atlas->Fonts.contains(meilleure)) return nullptr;
    return meilleure;
}

PolicePoussee::PolicePoussee(Famille famille, float taille) {
    ImFont* f = police(famille, taille);
    if (f && f->FontSize > 0 && f->FontSize != taille) {
        // PushFont fixes the current size from the font's scale; the font
        // itself is left as it was.
        const float echelle = f->Scale;
        f->Scale = taille / f->FontSize;
        ImGui::PushFont(f);
        f->Scale = echelle;
    } else {
        ImGui::PushFont(f);
    }
}

PolicePoussee::~PolicePoussee() { ImGui::PopFont(); }

Encadre::Encadre(ImVec2 debut, float largeur, const StyleEncadre& style)
    : style_(style), debut_(debut), largeur_(largeur) {
    ImGuiWindow* fenetre = ImGui::GetCurrentWindow();
    plans_.Split(fenetre->DrawList, 2);
    plans_.SetCurrentChannel(fenetre->DrawList, 1);
    // Full-width content (grids, wrapped text) stops at the inner margin.
    ancien_bord_travail_ = fenetre->WorkRect.Max.x;
    ancien_bord_contenu_ = fenetre->ContentRegionRect.Max.x;
    fenetre->WorkRect.Max.x = fenetre->ContentRegionRect.Max.x = debut_.x + largeur_ - style_.droite;
    ImGui::SetCursorScreenPos(ImVec2(debut_.x + style_.gauche, debut_.y + style_.haut));
    ImGui::BeginGroup();
}

Encadre::~Encadre() {
    ImGuiWindow* fenetre = ImGui::GetCurrentWindow();
    ImGui::EndGroup();
    fenetre->WorkRect.Max.x = ancien_bord_travail_;
    fenetre->ContentRegionRect.Max.x = ancien_bord_contenu_;
    const ImVec2 fin(debut_.x + largeur_, ImGui::GetItemRectMax().y + style_.bas);
    plans_.SetCurrentChannel(fenetre->DrawList, 0);
    fenetre->DrawList->AddRectFilled(debut_, fin, vers_imgui(style_.fond), style_.rayon);
    if (style_.bordure) fenetre->DrawList->AddRect(debut_, fin, vers_imgui(*style_.bordure), style_.rayon, 0, 1.0f);
    plans_.Merge(fenetre->DrawList);
    if (style_.reserver) {
        ImGui::SetCursorScreenPos(debut_);
        ImGui::Dummy(ImVec2(fin.x - debut_.x, fin.y - debut_.y));
    } else {
        ImGui::SetCursorScreenPos(ImVec2(debut_.x, fin.y));
    }
}

CarteSection::CarteSection(float largeur)
    : encadre_(ImGui::GetCursorScreenPos(), largeur > 0 ? largeur : ImGui::GetContentRegionAvail().x,
               {blanc, bordure, rayon_carte, marge_carte, marge_carte, marge_carte, marge_carte, true}) {}

}  // namespace tolvex::theme
