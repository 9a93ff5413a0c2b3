#include <fstream>
#include <iterator>

#include <fontconfig/fontconfig.h>

#include "theme/theme.hpp"

namespace tolvex::theme {

namespace {

std::vector<std::uint8_t> lire(const char* chemin) {
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return {};
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

// Linux has no Windows fonts: DejaVu from fonts-dejavu-core serves.
DefinitionsPolices definitions_par_defaut() {
    DefinitionsPolices d;
    auto sans = lire("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto mono = lire("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    if (!sans.empty()) d.donnees["defaut"] = std::move(sans);
    if (!mono.empty()) d.donnees["defaut-mono"] = std::move(mono);
    d.familles[Famille::Proportionnelle] = {"defaut"};
    d.familles[Famille::Monospace] = {"defaut-mono", "defaut"};
    return d;
}

// The fonts fontconfig finds installed that cover the characters, best
// first, each adding some the ones before lack; outlines only. The
// configuration is read at each search: fonts installed since are found.
std::vector<std::filesystem::path> fichiers_secours_systeme(std::span<const char32_t> manquants) {
    std::vector<std::filesystem::path> fichiers;
    if (manquants.empty()) return fichiers;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return fichiers;
    FcCharSet* voulus = FcCharSetCreate();
    for (char32_t c : manquants) FcCharSetAddChar(voulus, static_cast<FcChar32>(c));
    FcPattern* motif = FcPatternCreate();
    FcPatternAddCharSet(motif, FC_CHARSET, voulus);
    FcPatternAddBool(motif, FC_OUTLINE, FcTrue);
    FcPatternAddBool(motif, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, motif, FcMatchPattern);
    FcDefaultSubstitute(motif);
    FcResult resultat = FcResultNoMatch;
    // Trimmed: a font is kept only when it covers characters the better
    // ones do not.
    if (FcFontSet* polices = FcFontSort(config, motif, FcTrue, nullptr, &resultat)) {
        FcCharSet* restants = FcCharSetCopy(voulus);
        for (int i = 0; i < polices->nfont && FcCharSetCount(restants) > 0; ++i) {
            FcChar8* fichier = nullptr;
            FcCharSet* couverts = nullptr;
            FcBool contour = FcFalse;
            if (FcPatternGetString(polices->fonts[i], FC_FILE, 0, &fichier) != FcResultMatch ||
                FcPatternGetCharSet(polices->fonts[i], FC_CHARSET, 0, &couverts) != FcResultMatch ||
                FcPatternGetBool(polices->fonts[i], FC_OUTLINE, 0, &contour) != FcResultMatch || !contour)
                continue;
            if (FcCharSetIntersectCount(restants, couverts) == 0) continue;
            FcCharSet* reste = FcCharSetSubtract(restants, couverts);
            FcCharSetDestroy(restants);
            restants = reste;
            fichiers.emplace_back(reinterpret_cast<const char*>(fichier));
        }
        FcCharSetDestroy(restants);
        FcFontSetDestroy(polices);
    }
    FcPatternDestroy(motif);
    FcCharSetDestroy(voulus);
    FcConfigDestroy(config);
    return fichiers;
}

}  // namespace tolvex::theme
