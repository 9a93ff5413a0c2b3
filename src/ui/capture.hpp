#pragma once
// Capture mode: the screenshot handler that writes one image.
#include <atomic>
#include <filesystem>

#include "ui/image.hpp"

namespace tolvex::ui {

// PNG for a .png path, BMP for .bmp (case ignored); any other extension,
// a too short pixel buffer or a failed write leaves no file and no message.
// capture_faite is set in every case so that the sequence moves on.
void enregistrer_capture(const std::filesystem::path& chemin, std::atomic<bool>& capture_faite,
                         const Image& image);

}  // namespace tolvex::ui
