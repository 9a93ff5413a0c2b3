#pragma once
// The number field of every numeric setting: dragged as a drag value, or
// typed into after a double-click, Ctrl+click or Tab. It shows the value in
// the window's language (a comma in French) followed by its unit; a typed
// text counts when the field is left (Enter, Tab, a click elsewhere) and
// is read by lire_nombre, so that a text that is no finite number leaves
// the value as it was. Escape gives the value back.
#include <cstdint>
#include <string_view>

namespace tolvex::ui {

// id is never shown ("##seuil"). vitesse: change per point of drag. True in
// the frame in which the value changed.
bool champ_nombre(const char* id, std::uint64_t& valeur, std::uint64_t min, std::uint64_t max, float vitesse,
                  std::string_view suffixe);
bool champ_nombre(const char* id, std::uint32_t& valeur, std::uint32_t min, std::uint32_t max, float vitesse,
                  std::string_view suffixe);
// One decimal.
bool champ_nombre(const char* id, double& valeur, double min, double max, float vitesse, std::string_view suffixe);

}  // namespace tolvex::ui
