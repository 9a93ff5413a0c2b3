/*
 * Passes the embedded PNG bytes to decoder_png and returns its result unchanged.
 */
#include "ui/icone.hpp"

namespace tolvex::ui {

std::optional<Image> decoder_icone() { return decoder_png(png_icone()); }

}  // namespace tolvex::ui
