#include "theme/theme.hpp"

// DejaVu Sans and DejaVu Sans Mono, carried inside the program so that a
// Windows without some of its system fonts (Cascadia Mono before Windows 11,
// Wine) still shows every character. The paths come from the build.
#define TOLVEX_INCLURE(nom, fichier)                 \
    __asm__(".section .rdata,\"dr\"\n"               \
            ".balign 16\n"                           \
            ".globl " #nom "\n" #nom ":\n"           \
            ".incbin \"" fichier "\"\n"              \
            ".globl " #nom "_fin\n" #nom "_fin:\n"   \
            ".byte 0\n"                              \
            ".text\n")

TOLVEX_INCLURE(tolvex_police_sans, TOLVEX_POLICE_SANS);
TOLVEX_INCLURE(tolvex_police_mono, TOLVEX_POLICE_MONO);

extern "C" const std::uint8_t tolvex_police_sans[], tolvex_police_sans_fin[];
extern "C" const std::uint8_t tolvex_police_mono[], tolvex_police_mono_fin[];

namespace tolvex::theme {

DefinitionsPolices definitions_par_defaut() {
    DefinitionsPolices d;
    d.donnees["defaut"].assign(tolvex_police_sans, tolvex_police_sans_fin);
    d.donnees["defaut-mono"].assign(tolvex_police_mono, tolvex_police_mono_fin);
    d.familles[Famille::Proportionnelle] = {"defaut"};
    d.familles[Famille::Monospace] = {"defaut-mono", "defaut"};
    return d;
}

// The Windows fallbacks are files of the fonts folder: nothing more.
std::vector<std::filesystem::path> fichiers_secours_systeme(std::span<const char32_t>) { return {}; }

}  // namespace tolvex::theme
