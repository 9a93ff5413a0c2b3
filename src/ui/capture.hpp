#pragma once
// Capture mode: the screenshot handler that writes one image.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/image.hpp"

namespace tolvex {

// One pending image: the tab to show, where its image goes.
struct Capture {
    std::uint8_t onglet = 0;
    std::filesystem::path chemin;
    bool operator==(const Capture&) const = default;
};

// None without a capture path. A last component with an extension names
// one image of the start tab; anything else is a folder, created with its
// parents (a failure only means the images are not written), which gets
// the six images of the tabs.
std::optional<std::vector<Capture>> preparer_capture(const std::optional<std::string>& chemin,
                                                     std::uint8_t onglet);
// 1-bilan.png ... 6-reglages.png for the tabs 0 to 5, in that order.
std::vector<Capture> preparer_captures(const std::filesystem::path& dossier);
// A dot that is not the first character, and not "..": "shot." counts
// (empty extension), ".shots" does not.
bool a_une_extension(std::string_view composant);
// UTF-8 text of a command-line path to a native path.
std::filesystem::path chemin_capture(std::string_view texte);

}  // namespace tolvex

namespace tolvex::ui {

// PNG for a .png path, BMP for .bmp (case ignored); any other extension,
// a too short pixel buffer or a failed write leaves no file and no message.
// capture_faite is set in every case so that the sequence moves on.
void enregistrer_capture(const std::filesystem::path& chemin, std::atomic<bool>& capture_faite,
                         const Image& image);

}  // namespace tolvex::ui
