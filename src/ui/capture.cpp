/*
 * Turns a command-line path into a list of captures, each pairing a tab with an image path, and
 * writes one finished image to such a path. The list is prepared first; each image is then saved
 * by its own call, which picks the encoder from the extension and reports its end through an
 * atomic flag.
 */
#include "ui/capture.hpp"

#include <optional>
#include <string>

namespace tolvex::ui {

namespace {

std::optional<FormatImage> format_du_chemin(const std::filesystem::path& chemin) {
    const std::u8string u8 = chemin.extension().u8string();
    std::string extension(u8.begin(), u8.end());
    // Folds ASCII letters only, whatever the locale: ".PNG" becomes ".png".
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (extension == ".png") return FormatImage::Png;
    if (extension == ".bmp") return FormatImage::Bmp;
    return std::nullopt;
}

}  // namespace

void enregistrer_capture(const std::filesystem::path& chemin, std::atomic<bool>& capture_faite,
                         const Image& image) {
    if (const auto format = format_du_chemin(chemin)) (void)ecrire_image(chemin, *format, image);
    // Stored after the write attempt, so a thread that reads true cannot overtake it.
    capture_faite.store(true);
}

}  // namespace tolvex::ui

namespace tolvex {

bool a_une_extension(std::string_view composant) {
    // The last dot of ".." is at index 1, which the position test below would accept.
    if (composant == "..") return false;
    const auto point = composant.rfind('.');
    return point != std::string_view::npos && point > 0;
}

std::filesystem::path chemin_capture(std::string_view texte) {
    return std::filesystem::path(std::u8string(texte.begin(), texte.end()));
}

std::vector<Capture> preparer_captures(const std::filesystem::path& dossier) {
    static constexpr const char* noms[] = {"1-bilan", "2-croissance", "3-explorer",
                                           "4-catalogue", "5-historique", "6-reglages"};
    std::vector<Capture> captures;
    for (std::uint8_t i = 0; i < 6; ++i)
        captures.push_back(Capture{i, dossier / (std::string(noms[i]) + ".png")});
    return captures;
}

std::optional<std::vector<Capture>> preparer_capture(const std::optional<std::string>& chemin,
                                                     std::uint8_t onglet) {
    if (!chemin) return std::nullopt;
    const std::filesystem::path p = chemin_capture(*chemin);
    // Trailing separators (and a final ".") end no component: the last one
    // is the name before them.
    std::filesystem::path dernier = p;
    // "out/shots/" has an empty filename, so one step up gives "out/shots" and the name "shots". A
    // bare root has no relative path, which ends the loop.
    while ((dernier.filename().empty() || dernier.filename() == ".") && dernier.has_relative_path() &&
           dernier.parent_path() != dernier)
        dernier = dernier.parent_path();
    const std::u8string nom = dernier.filename().u8string();
    if (a_une_extension(std::string_view(reinterpret_cast<const char*>(nom.data()), nom.size())))
        return std::vector<Capture>{Capture{onglet, p}};
    std::error_code erreur;
    // With the error_code overload, a folder that cannot be created raises no filesystem
    // exception, and the list is still returned.
    std::filesystem::create_directories(p, erreur);
    return preparer_captures(p);
}

}  // namespace tolvex
