#include "ui/capture.hpp"

#include <optional>
#include <string>

namespace tolvex::ui {

namespace {

std::optional<FormatImage> format_du_chemin(const std::filesystem::path& chemin) {
    const std::u8string u8 = chemin.extension().u8string();
    std::string extension(u8.begin(), u8.end());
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
    capture_faite.store(true);
}

}  // namespace tolvex::ui
