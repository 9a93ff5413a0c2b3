#pragma once
// The window icon carried inside the program.
#include <cstdint>
#include <optional>
#include <span>

#include "ui/image.hpp"

namespace tolvex::ui {

// The 128x128 RGBA PNG drawn by tools/generer-icone.py.
std::span<const std::uint8_t> png_icone();
// Decoded; none when it does not decode (the window keeps its default icon).
std::optional<Image> decoder_icone();

}  // namespace tolvex::ui
