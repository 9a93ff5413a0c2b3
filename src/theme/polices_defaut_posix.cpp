#include <fstream>
#include <iterator>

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

}  // namespace tolvex::theme
