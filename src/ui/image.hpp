#pragma once
// 8-bit RGBA images, rows from top to bottom: window screenshots, the
// window icon, and their PNG and BMP files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace tolvex::ui {

struct Image {
    std::uint32_t largeur = 0;
    std::uint32_t hauteur = 0;
    std::vector<std::uint8_t> rgba;  // four bytes a pixel
};

enum class FormatImage { Png, Bmp };

// False on any failure; nothing is reported.
bool ecrire_image(const std::filesystem::path& chemin, FormatImage format, const Image& image);
// PNG bytes to RGBA; none when they do not decode.
std::optional<Image> decoder_png(std::span<const std::uint8_t> octets);

}  // namespace tolvex::ui
