#include "theme/theme.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <set>

#include <imgui_freetype.h>
#include <imgui_internal.h>

#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "theme/truetype.hpp"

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

bool dans_la_base(char32_t c) {
    for (const ImWchar* p = plages_glyphes; p[0]; p += 2)
        if (c >= p[0] && c <= p[1]) return true;
    return false;
}

// Systems' fallbacks for other scripts and symbols, tried in this order.
const char* const fichiers_secours_windows[] = {"seguisym.ttf", "seguiemj.ttf", "YuGothM.ttc", "msyh.ttc",
                                                "malgun.ttf"};

// ImGui 1.86 needs one atlas font per family and size: the sizes the window uses.
const std::vector<float> tailles_proportionnelle{11, 12, 13, 14};
const std::vector<float> tailles_gras{12, 14, 18};
const std::vector<float> tailles_chiffres{14, 15, 16, 40};
const std::vector<float> tailles_mono{12};

constexpr Famille toutes_familles[] = {Famille::Proportionnelle, Famille::Gras, Famille::Chiffres,
                                       Famille::Monospace};

struct PoliceConstruite {
    Famille famille;
    float taille;
    ImFont* police;
};

// Font data is shared between the state and the builds that read it.
using Octets = std::shared_ptr<const std::vector<std::uint8_t>>;

struct Secours {
    std::string cle;  // "secours:<file name>"
    Octets donnees;
};

// What an atlas is built from, copied whole into each build: its fonts
// point into these bytes and these ranges, which the copy shares or keeps.
struct Etat {
    std::map<std::string, Octets> donnees;
    std::map<Famille, std::vector<std::string>> familles;
    std::string dossier;                       // of the fallbacks
    std::vector<Secours> secours;              // in the families, behind their own fonts
    std::vector<char32_t> ajouts;              // beyond plages_glyphes, each with a glyph somewhere, in arrival order
    std::set<std::string> exclues;             // keys whose fonts stopped the atlas build
    std::vector<ImWchar> plages, plages_secours;
    int limite = 0;                            // of the texture's side; 0 for none
};

// A build's outcome: the atlas, its fonts by family and size, and the state
// it was built from.
struct Construction {
    std::unique_ptr<ImFontAtlas> atlas = std::make_unique<ImFontAtlas>();
    std::vector<PoliceConstruite> polices;
    Etat etat;
    bool change = false;  // false: nothing new to draw, the atlas is empty
};

// One per atlas. A build runs off the window's thread; characters noted
// meanwhile wait for the next one, which takes them all.
struct Registre {
    ImGuiContext* contexte = nullptr;  // whose atlas it is
    Etat etat;
    std::vector<PoliceConstruite> polices;
    std::vector<bool> vus = std::vector<bool>(0x110000, false);  // looked at once already
    std::vector<char32_t> en_attente;
    std::future<Construction> construction;
};

std::map<ImFontAtlas*, std::unique_ptr<Registre>>& registres() {
    static std::map<ImFontAtlas*, std::unique_ptr<Registre>> r;
    return r;
}

// The greatest texture side of each atlas, as its renderer told it.
std::map<ImFontAtlas*, int>& limites() {
    static std::map<ImFontAtlas*, int> l;
    return l;
}

// Whole, in one read: fallback fonts run to tens of megabytes.
std::vector<std::uint8_t> lire_fichier(const std::filesystem::path& chemin) {
    std::ifstream f(chemin, std::ios::binary | std::ios::ate);
    if (!f) return {};
    const std::streamoff taille = f.tellg();
    if (taille <= 0) return {};
    std::vector<std::uint8_t> octets(static_cast<std::size_t>(taille));
    f.seekg(0);
    if (!f.read(reinterpret_cast<char*>(octets.data()), taille)) return {};
    return octets;
}

// plages_glyphes, with the first nombre ajouts as ranges of their own.
void calculer_plages(Etat& e, std::size_t nombre) {
    e.plages.assign(std::begin(plages_glyphes), std::end(plages_glyphes) - 1);
    e.plages_secours.clear();
    std::vector<char32_t> tries(e.ajouts.begin(), e.ajouts.begin() + static_cast<std::ptrdiff_t>(nombre));
    std::sort(tries.begin(), tries.end());
    for (auto it = tries.begin(); it != tries.end();) {
        const char32_t premier = *it;
        char32_t dernier = premier;
        while (++it != tries.end() && *it == dernier + 1) ++dernier;
        for (auto* liste : {&e.plages, &e.plages_secours}) {
            liste->push_back(static_cast<ImWchar>(premier));
            liste->push_back(static_cast<ImWchar>(dernier));
        }
    }
    e.plages.push_back(0);
    e.plages_secours.push_back(0);
}

ImFont* construire_police(ImFontAtlas& atlas, Etat& e, Famille famille, float taille) {
    const bool avec_ajouts = famille != Famille::Chiffres && e.plages_secours.size() > 1;
    ImFont* police = nullptr;
    float em_principale = 0;  // line height in ems of the family's first font
    auto ajouter = [&](const std::string& cle, const Octets& octets, const ImWchar* plages, bool secours) {
        if (!octets || octets->empty() || e.exclues.contains(cle)) return;
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        config.MergeMode = police != nullptr;
        std::snprintf(config.Name, sizeof config.Name, "%s %.0f", cle.c_str(), taille);
        float taille_pixels = taille;
        if (secours && em_principale > 0) {
            const float em = hauteur_en_em(*octets);
            if (em > 0) taille_pixels = taille * em / em_principale;
        }
        // The atlas only reads the data.
        void* donnees = const_cast<std::uint8_t*>(octets->data());
        ImFont* f = atlas.AddFontFromMemoryTTF(donnees, static_cast<int>(octets->size()), taille_pixels, &config, plages);
        if (!police) {
            police = f;
            em_principale = hauteur_en_em(*octets);
        }
    };
    for (const std::string& cle : e.familles[famille]) {
        auto it = e.donnees.find(cle);
        if (it == e.donnees.end()) continue;
        ajouter(cle, it->second, avec_ajouts ? e.plages.data() : plages_glyphes, false);
    }
    if (police && avec_ajouts)
        for (const Secours& s : e.secours) ajouter(s.cle, s.donnees, e.plages_secours.data(), true);
    if (!police) {
        // Not even the default fonts: ImGui's built-in one.
        ImFontConfig config;
        config.SizePixels = taille;
        police = atlas.AddFontDefault(&config);
    }
    return police;
}

bool essayer(ImFontAtlas& atlas, Etat& e, std::vector<PoliceConstruite>& polices) {
    atlas.Clear();
    polices.clear();
    for (Famille f : toutes_familles)
        for (float taille : tailles_construites(f)) polices.push_back({f, taille, construire_police(atlas, e, f, taille)});
    return ImGuiFreeType::BuildFontAtlas(&atlas);
}

// Whether the font under cle builds an atlas on its own.
bool se_construit(const std::string& cle, const Octets& octets) {
    ImFontAtlas seule;
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    std::snprintf(config.Name, sizeof config.Name, "%s", cle.c_str());
    seule.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(octets->data()), static_cast<int>(octets->size()), 13,
                               &config, plages_glyphes);
    return ImGuiFreeType::BuildFontAtlas(&seule);
}

// The atlas from every font; when it cannot be built, without the fonts
// that fail alone, then with the default fonts only, then with ImGui's own.
void construire_avec(ImFontAtlas& atlas, Etat& e, std::size_t nombre, std::vector<PoliceConstruite>& polices) {
    calculer_plages(e, nombre);
    if (essayer(atlas, e, polices)) return;
    for (auto& [cle, octets] : e.donnees)
        if (octets && !octets->empty() && !se_construit(cle, octets)) e.exclues.insert(cle);
    for (const Secours& s : e.secours)
        if (!se_construit(s.cle, s.donnees)) e.exclues.insert(s.cle);
    if (essayer(atlas, e, polices)) return;
    for (auto& [cle, octets] : e.donnees)
        if (cle != "defaut" && cle != "defaut-mono") e.exclues.insert(cle);
    for (const Secours& s : e.secours) e.exclues.insert(s.cle);
    if (essayer(atlas, e, polices)) return;
    for (auto& [cle, octets] : e.donnees) e.exclues.insert(cle);
    essayer(atlas, e, polices);
}

bool tient(const ImFontAtlas& atlas, int limite) {
    return limite <= 0 || (atlas.TexWidth <= limite && atlas.TexHeight <= limite);
}

// The atlas within the texture's greatest side: wider first, then with
// fewer of the characters added, the latest left out (they stay boxes).
void construire_atlas(ImFontAtlas& atlas, Etat& e, std::vector<PoliceConstruite>& polices) {
    atlas.TexDesiredWidth = 0;
    std::size_t nombre = e.ajouts.size();
    construire_avec(atlas, e, nombre, polices);
    if (tient(atlas, e.limite)) return;
    if (atlas.TexWidth < e.limite && e.limite <= 1 << 14) {
        atlas.TexDesiredWidth = e.limite;
        construire_avec(atlas, e, nombre, polices);
    }
    while (!tient(atlas, e.limite) && nombre > 0) {
        const double surface = double(atlas.TexWidth) * atlas.TexHeight, place = double(e.limite) * e.limite;
        nombre = std::min(nombre - 1, static_cast<std::size_t>(double(nombre) * place / surface * 0.9));
        construire_avec(atlas, e, nombre, polices);
    }
    e.ajouts.resize(nombre);
}

// The keys of the fonts the families draw texts with, their own first.
std::vector<Octets> polices_des_textes(const Etat& e) {
    std::vector<Octets> liste;
    std::set<std::string> vues;
    for (Famille f : toutes_familles) {
        if (f == Famille::Chiffres) continue;
        auto familles = e.familles.find(f);
        if (familles == e.familles.end()) continue;
        for (const std::string& cle : familles->second) {
            auto it = e.donnees.find(cle);
            if (it != e.donnees.end() && it->second && !e.exclues.contains(cle) && vues.insert(cle).second)
                liste.push_back(it->second);
        }
    }
    for (const Secours& s : e.secours)
        if (!e.exclues.contains(s.cle)) liste.push_back(s.donnees);
    return liste;
}

// Characters of manquants that a font not loaded yet has: each file that
// has some joins the fallbacks. Those no font has stay in manquants.
void chercher_secours(Etat& e, std::vector<char32_t>& manquants) {
    for (const std::filesystem::path& chemin : fichiers_secours(e.dossier, manquants)) {
        if (manquants.empty()) return;
        const std::string cle = "secours:" + chemin.filename().string();
        if (std::any_of(e.secours.begin(), e.secours.end(), [&](const Secours& s) { return s.cle == cle; }))
            continue;
        auto octets = std::make_shared<const std::vector<std::uint8_t>>(lire_fichier(chemin));
        const std::vector<char32_t> trouves = glyphes_presents(*octets, 0, manquants);
        if (trouves.empty()) continue;
        for (char32_t c : trouves) {
            e.ajouts.push_back(c);
            manquants.erase(std::find(manquants.begin(), manquants.end(), c));
        }
        e.secours.push_back({cle, std::move(octets)});
    }
}

// Off the window's thread: the fonts that have the characters, then the
// atlas with them and its texture data, as the renderers take it.
Construction construire(Etat etat, std::vector<char32_t> manquants) {
    Construction c;
    const std::size_t avant = etat.ajouts.size();
    for (const Octets& octets : polices_des_textes(etat)) {
        for (char32_t g : glyphes_presents(*octets, 0, manquants)) {
            etat.ajouts.push_back(g);
            manquants.erase(std::find(manquants.begin(), manquants.end(), g));
        }
        if (manquants.empty()) break;
    }
    chercher_secours(etat, manquants);
    if (etat.ajouts.size() != avant) {
        construire_atlas(*c.atlas, etat, c.polices);
        unsigned char* pixels = nullptr;
        int l = 0, h = 0;
        c.atlas->GetTexDataAsRGBA32(&pixels, &l, &h);
        c.change = true;
    }
    c.etat = std::move(etat);
    return c;
}

// The built atlas takes the place of the context's own, whose object
// stays (the context and the registry keep its address).
void echanger(ImFontAtlas& a, ImFontAtlas& b) {
    std::swap(a.Flags, b.Flags);
    std::swap(a.TexDesiredWidth, b.TexDesiredWidth);
    std::swap(a.TexGlyphPadding, b.TexGlyphPadding);
    std::swap(a.TexReady, b.TexReady);
    std::swap(a.TexPixelsUseColors, b.TexPixelsUseColors);
    std::swap(a.TexPixelsAlpha8, b.TexPixelsAlpha8);
    std::swap(a.TexPixelsRGBA32, b.TexPixelsRGBA32);
    std::swap(a.TexWidth, b.TexWidth);
    std::swap(a.TexHeight, b.TexHeight);
    std::swap(a.TexUvScale, b.TexUvScale);
    std::swap(a.TexUvWhitePixel, b.TexUvWhitePixel);
    a.Fonts.swap(b.Fonts);
    a.CustomRects.swap(b.CustomRects);
    a.ConfigData.swap(b.ConfigData);
    std::swap(a.TexUvLines, b.TexUvLines);
    std::swap(a.FontBuilderIO, b.FontBuilderIO);
    std::swap(a.FontBuilderFlags, b.FontBuilderFlags);
    std::swap(a.PackIdMouseCursors, b.PackIdMouseCursors);
    std::swap(a.PackIdLines, b.PackIdLines);
    for (ImFont* f : a.Fonts) f->ContainerAtlas = &a;
    for (ImFont* f : b.Fonts) f->ContainerAtlas = &b;
}

// The atlas font of a family at a size, the nearest size when it was not built.
ImFont* police_de(const Registre& r, const ImFontAtlas& atlas, Famille famille, float taille) {
    ImFont* meilleure = nullptr;
    float ecart = 0;
    for (const auto& p : r.polices) {
        if (p.famille != famille) continue;
        const float e = std::fabs(p.taille - taille);
        if (!meilleure || e < ecart) {
            meilleure = p.police;
            ecart = e;
        }
    }
    // An atlas rebuilt since (another context at the same address) is not ours.
    if (meilleure && !atlas.Fonts.contains(meilleure)) return nullptr;
    return meilleure;
}

// The finished build into the atlas (true when it changed), then the next
// one started with what waited.
bool recevoir(ImGuiContext* contexte, ImFontAtlas& atlas, Registre& r, bool attendre) {
    bool change = false;
    if (r.construction.valid() &&
        (attendre || r.construction.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        Construction c = r.construction.get();
        r.etat = std::move(c.etat);
        if (c.change) {
            echanger(atlas, *c.atlas);
            r.polices = std::move(c.polices);
            contexte->IO.FontDefault = police_de(r, atlas, Famille::Proportionnelle, 14);
            change = true;
        }
    }
    if (!r.construction.valid() && !r.en_attente.empty()) {
        auto it = limites().find(&atlas);
        r.etat.limite = it == limites().end() ? 0 : it->second;
        r.construction = std::async(std::launch::async, construire, r.etat, std::move(r.en_attente));
        r.en_attente.clear();
    }
    return change;
}

void noter(Registre& r, char32_t c) {
    if (c < 0x80 || c >= r.vus.size() || r.vus[c]) return;
    r.vus[c] = true;
    if (!dans_la_base(c)) r.en_attente.push_back(c);
}

}  // namespace

std::string dossier_polices(const std::optional<std::string>& windir) {
    return joindre_chemin(windir.value_or("C:\\Windows"), "Fonts");
}

std::string dossier_polices() { return dossier_polices(lire_variable("WINDIR")); }

bool charger_police(std::string_view dossier, DefinitionsPolices& definitions,
                    std::string_view cle, std::string_view fichier) {
    std::vector<std::uint8_t> octets = lire_fichier(chemin_natif(joindre_chemin(dossier, fichier)));
    // A truncated or damaged file would stop the atlas build.
    if (octets.empty() || !police_valide(octets)) return false;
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

std::vector<std::filesystem::path> fichiers_secours(std::string_view dossier, std::span<const char32_t> manquants) {
    std::vector<std::filesystem::path> fichiers;
    for (const char* f : fichiers_secours_windows) fichiers.push_back(chemin_natif(joindre_chemin(dossier, f)));
    for (std::filesystem::path& f : fichiers_secours_systeme(manquants)) fichiers.push_back(std::move(f));
    return fichiers;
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

void installer_polices(ImGuiContext* contexte, DefinitionsPolices definitions, std::string_view dossier) {
    ImGuiContext* precedent = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(contexte);
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas& atlas = *io.Fonts;

    auto registre = std::make_unique<Registre>();
    registre->contexte = contexte;
    Etat& e = registre->etat;
    for (auto& [cle, octets] : definitions.donnees)
        e.donnees[cle] = std::make_shared<const std::vector<std::uint8_t>>(std::move(octets));
    e.familles = std::move(definitions.familles);
    e.dossier = dossier;
    auto limite = limites().find(&atlas);
    e.limite = limite == limites().end() ? 0 : limite->second;
    // Before the first frame: built here, once.
    construire_atlas(atlas, e, registre->polices);
    // One that a build of a former context still fills waits for it here.
    registres()[&atlas] = std::move(registre);
    io.FontDefault = police(Famille::Proportionnelle, 14);
    ImGui::SetCurrentContext(precedent ? precedent : contexte);
}

void installer_theme(ImGuiContext* contexte) {
    const std::string dossier = dossier_polices();
    installer_polices(contexte, construire_definitions(dossier), dossier);

    ImGuiContext* precedent = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(contexte);
    // Light whatever the system's setting, then our values over it.
    ImGui::StyleColorsLight(&ImGui::GetStyle());
    appliquer_style(ImGui::GetStyle());
    ImGui::SetCurrentContext(precedent ? precedent : contexte);
}

namespace {

// The registry of the context's atlas, when the theme was installed in that
// context (not in a former one whose atlas had the same address).
Registre* registre_de(ImGuiContext* contexte) {
    if (!contexte) return nullptr;
    auto it = registres().find(contexte->IO.Fonts);
    return it == registres().end() || it->second->contexte != contexte ? nullptr : it->second.get();
}

}  // namespace

bool actualiser_polices(ImGuiContext* contexte, std::span<const char32_t> nouveaux) {
    Registre* registre = registre_de(contexte);
    ImFontAtlas* atlas = contexte ? contexte->IO.Fonts : nullptr;
    if (!registre || atlas->Locked) return false;
    Registre& r = *registre;

    for (char32_t c : nouveaux) noter(r, c);
    // What is being typed or pasted, whatever the field.
    const ImGuiInputTextState& saisie = contexte->InputTextState;
    if (saisie.ID != 0 && saisie.ID == contexte->ActiveId)
        for (int i = 0; i < saisie.CurLenW && i < saisie.TextW.Size; ++i) noter(r, saisie.TextW[i]);
    return recevoir(contexte, *atlas, r, false);
}

bool attendre_polices(ImGuiContext* contexte) {
    Registre* registre = registre_de(contexte);
    ImFontAtlas* atlas = contexte ? contexte->IO.Fonts : nullptr;
    if (!registre || atlas->Locked) return false;
    Registre& r = *registre;
    bool change = false;
    while (r.construction.valid()) change = recevoir(contexte, *atlas, r, true) || change;
    return change;
}

bool polices_en_construction(ImGuiContext* contexte) {
    const Registre* r = registre_de(contexte);
    return r && r->construction.valid();
}

void limiter_texture(ImGuiContext* contexte, int cote) {
    if (contexte) limites()[contexte->IO.Fonts] = cote;
}

std::vector<std::string> polices_de_l_atlas() {
    std::vector<std::string> cles;
    if (!ImGui::GetCurrentContext()) return cles;
    auto it = registres().find(ImGui::GetIO().Fonts);
    if (it == registres().end()) return cles;
    std::set<std::string> vues;
    for (const ImFontConfig& c : ImGui::GetIO().Fonts->ConfigData) {
        std::string nom = c.Name;
        nom = nom.substr(0, nom.rfind(' '));
        if (vues.insert(nom).second) cles.push_back(nom);
    }
    return cles;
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
    return police_de(*it->second, *atlas, famille, taille);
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
