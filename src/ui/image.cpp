/*
 * Turns RGBA images into PNG or BMP files and PNG bytes back into images, with stb doing the
 * coding. Writing checks the sizes, encodes into a string through a callback, then saves that
 * string in one go.
 */
#include "ui/image.hpp"

#include <climits>
#include <fstream>
#include <limits>
#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

namespace tolvex::ui {

namespace {

// stb may call this several times for one image, so each piece is added to the end of the string
// passed as context.
void ajouter(void* contexte, void* donnees, int taille) {
    auto* sortie = static_cast<std::string*>(contexte);
    sortie->append(static_cast<const char*>(donnees), static_cast<std::size_t>(taille));
}

// The image's bytes are enough for its size, and stb's int arithmetic holds.
bool dimensions_valides(const Image& image) {
    if (image.largeur == 0 || image.hauteur == 0) return false;
    const std::uint64_t ligne = std::uint64_t{image.largeur} * 4;
    if (ligne > INT_MAX || image.hauteur > INT_MAX) return false;
    if (ligne > std::numeric_limits<std::uint64_t>::max() / image.hauteur) return false;
    const std::uint64_t total = ligne * image.hauteur;
    // A 128x128 image has rows of 512 bytes and a total of 65536, so rgba must hold at least that
    // many.
    return total <= INT_MAX && total <= image.rgba.size();
}

}  // namespace

bool ecrire_image(const std::filesystem::path& chemin, FormatImage format, const Image& image) {
    if (!dimensions_valides(image)) return false;
    const int l = static_cast<int>(image.largeur), h = static_cast<int>(image.hauteur);
    // Encoded in memory, then written through std::filesystem, so that a
    // Windows path outside the ANSI code page works.
    std::string octets;
    const int ok = format == FormatImage::Png
                       ? stbi_write_png_to_func(ajouter, &octets, l, h, 4, image.rgba.data(), l * 4)
                       : stbi_write_bmp_to_func(ajouter, &octets, l, h, 4, image.rgba.data());
    if (!ok || octets.empty()) return false;
    std::ofstream fichier(chemin, std::ios::binary | std::ios::trunc);
    if (!fichier) return false;
    fichier.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    // Closed before the test, so that a failure while flushing the last bytes also gives false.
    fichier.close();
    return static_cast<bool>(fichier);
}

std::optional<Image> decoder_png(std::span<const std::uint8_t> octets) {
    if (octets.empty() || octets.size() > INT_MAX) return std::nullopt;
    int l = 0, h = 0, composantes = 0;
    // The final 4 asks stb for RGBA whatever the file holds, so the pixels take l x h x 4 bytes
    // even when composantes says 3.
    unsigned char* pixels = stbi_load_from_memory(octets.data(), static_cast<int>(octets.size()),
                                                  &l, &h, &composantes, 4);
    if (!pixels) return std::nullopt;
    Image image;
    image.largeur = static_cast<std::uint32_t>(l);
    image.hauteur = static_cast<std::uint32_t>(h);
    image.rgba.assign(pixels, pixels + std::size_t(l) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace tolvex::ui
