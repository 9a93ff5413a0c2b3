#pragma once
// The window's look, installed once before the first frame: four Windows
// system fonts, the families that the text styles name, and the light theme
// with our spacing and colours. Also the section card the tabs draw in.
// Characters the families' fonts lack come from fallback fonts: a new atlas
// with them is built off the window's thread as texts bring them, and takes
// the place of the old one between frames.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "theme/palette.hpp"

namespace tolvex::theme {

// Chiffres draws only formatted figures ("252 Go"): it never takes the
// characters that texts bring.
enum class Famille { Proportionnelle, Monospace, Gras, Chiffres };

// Font data by key, and each family as a list of keys, first font first;
// the later ones give the glyphs that the first lacks.
struct DefinitionsPolices {
    std::map<std::string, std::vector<std::uint8_t>> donnees;
    std::map<Famille, std::vector<std::string>> familles;
};

// The toolkit's own fonts, under the keys "defaut" and "defaut-mono":
// DejaVu Sans and DejaVu Sans Mono (read from fonts-dejavu-core on Linux,
// carried inside the program on Windows). Empty when they are missing.
DefinitionsPolices definitions_par_defaut();

// %WINDIR%\Fonts; C:\Windows\Fonts when WINDIR is unset or not Unicode.
// An empty WINDIR gives "Fonts", relative to the current directory.
std::string dossier_polices();
std::string dossier_polices(const std::optional<std::string>& windir);
// Reads dossier\fichier whole into definitions under cle; false when it
// cannot be read or is not a font the atlas can draw (a damaged file),
// nothing being reported.
bool charger_police(std::string_view dossier, DefinitionsPolices& definitions,
                    std::string_view cle, std::string_view fichier);
// The definitions with the four files of dossier: "ui", "ui-gras",
// "chiffres", "mono", and the families built from them.
DefinitionsPolices construire_definitions(std::string_view dossier);

// The font files that may give the characters of manquants, which the
// families lack, in the order they are tried (native paths): seguisym.ttf,
// seguiemj.ttf, YuGothM.ttc, msyh.ttc and malgun.ttf of dossier, then the
// system's own.
std::vector<std::filesystem::path> fichiers_secours(std::string_view dossier, std::span<const char32_t> manquants);
// The system's own: none on Windows; on Linux the installed fonts that
// fontconfig finds for the characters.
std::vector<std::filesystem::path> fichiers_secours_systeme(std::span<const char32_t> manquants);

// Fonts of dossier_polices() into the context's atlas, then the light theme.
void installer_theme(ImGuiContext* contexte);
// Each family of definitions at each size into the context's atlas, which
// keeps the definitions; the fallbacks come from fichiers_secours(dossier)
// once characters need them. An atlas that cannot be built is built again
// without the fonts that fail, down to ImGui's own font.
void installer_polices(ImGuiContext* contexte, DefinitionsPolices definitions, std::string_view dossier);
// Between frames (the atlas is locked during one): the characters of
// nouveaux, and of the field being edited, that the atlas lacks. Those a
// font has go into a new atlas, built off the window's thread; characters
// noted while it is built wait for the next build, which takes them all.
// Characters no font has are looked for once and stay without a glyph.
// True when a finished atlas took the place of the old one: the renderer's
// font texture must then be made again.
bool actualiser_polices(ImGuiContext* contexte, std::span<const char32_t> nouveaux);
// Waits for the atlas being built and the ones characters still wait for,
// and puts them in place as actualiser_polices does (same answer).
bool attendre_polices(ImGuiContext* contexte);
// Whether an atlas is being built: frames must go on to put it in place.
bool polices_en_construction(ImGuiContext* contexte);
// The greatest side of a texture the context's renderer can make (the
// device's limit). Atlases beyond it leave out the characters added last,
// which stay boxes. Given before installer_polices; none by default.
void limiter_texture(ImGuiContext* contexte, int cote);
// The keys of the font data the current context's atlas was built from,
// fallbacks as "secours:<file name>".
std::vector<std::string> polices_de_l_atlas();
// Our spacing and colours over the light theme.
void appliquer_style(ImGuiStyle& style);

// The atlas font of a family at a size (in points); a size that was not
// built gives the nearest one, drawn scaled by PolicePoussee.
ImFont* police(Famille famille, float taille);
// The atlas sizes built for each family.
const std::vector<float>& tailles_construites(Famille famille);

// Pushes a family at a size for the scope.
class PolicePoussee {
public:
    PolicePoussee(Famille famille, float taille);
    ~PolicePoussee();
    PolicePoussee(const PolicePoussee&) = delete;
    PolicePoussee& operator=(const PolicePoussee&) = delete;
};

constexpr ImU32 vers_imgui(Couleur c, float alpha = 1.0f) {
    return IM_COL32(c.r(), c.g(), c.b(), static_cast<int>(alpha * 255.0f + 0.5f));
}
inline ImVec4 vers_imgui_vec(Couleur c, float alpha = 1.0f) {
    return ImVec4(c.r() / 255.0f, c.g() / 255.0f, c.b() / 255.0f, alpha);
}

// A fill (and border) drawn behind content once the content's height is
// known: the content is drawn while the object lives, inside the margins.
// With reserver, the frame is one item of the layout; otherwise the cursor
// goes right below it, with no spacing.
struct StyleEncadre {
    Couleur fond;
    std::optional<Couleur> bordure;  // 1 point wide
    float rayon = 0;
    float gauche = 0, droite = 0, haut = 0, bas = 0;
    bool reserver = false;
};

class Encadre {
public:
    Encadre(ImVec2 debut, float largeur, const StyleEncadre& style);
    ~Encadre();
    Encadre(const Encadre&) = delete;
    Encadre& operator=(const Encadre&) = delete;

private:
    StyleEncadre style_;
    ImDrawListSplitter plans_;
    ImVec2 debut_;
    float largeur_;
    float ancien_bord_travail_;
    float ancien_bord_contenu_;
};

// The section card: white, stroke 1 #D9DCD6, corner radius 6, inner margin
// 16 on every side, no shadow. Its content is drawn while the object lives;
// a width of 0 or less takes the available width.
class CarteSection {
public:
    explicit CarteSection(float largeur = 0.0f);

private:
    Encadre encadre_;
};

inline constexpr float rayon_carte = 6.0f;
inline constexpr float marge_carte = 16.0f;

}  // namespace tolvex::theme
