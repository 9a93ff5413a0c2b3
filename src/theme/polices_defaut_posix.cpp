#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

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

// Regular faces only: DejaVuSans.ttf, NotoSansCJK-Regular.ttc, not
// NotoSans-Bold.ttf. Looked for only when a character needs them.
std::vector<std::filesystem::path> fichiers_secours_systeme() {
    namespace fs = std::filesystem;
    std::vector<fs::path> fichiers;
    for (const char* racine : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code e;
        for (fs::recursive_directory_iterator it(racine, e), fin; !e && it != fin; it.increment(e)) {
            const fs::path& p = it->path();
            const std::string nom = p.stem().string(), extension = p.extension().string();
            if (extension != ".ttf" && extension != ".otf" && extension != ".ttc") continue;
            if (!nom.starts_with("DejaVu") && !nom.starts_with("Noto")) continue;
            if (nom.find('-') != std::string::npos && !nom.ends_with("-Regular")) continue;
            if (it->is_regular_file(e)) fichiers.push_back(p);
        }
    }
    // DejaVu first, then Noto, each in name order whatever the folders.
    std::sort(fichiers.begin(), fichiers.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return fichiers;
}

}  // namespace tolvex::theme
