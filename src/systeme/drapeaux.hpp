#pragma once
// Values fixed at start-up and read by every thread: the display language,
// the demo mode, the record through which the main window and the
// notification-area window find each other, and the start-up options.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvex {

// true shows English, false French.
extern std::atomic<bool> anglais;
// --demo: built-in catalogue only, masked texts.
extern std::atomic<bool> mode_demo;

// "fr" and "en" decide; any other text follows the user-interface language.
void choisir_langue(std::string_view langue);
// The same rule against a given user-interface language identifier.
void choisir_langue(std::string_view langue, std::uint16_t langue_interface);
// Primary language LANG_FRENCH (12) in the low 10 bits, whatever the region.
bool langue_est_francaise(std::uint16_t langue_interface);

// A window handle (HWND on Windows), null when there is none.
using PoigneeFenetre = void*;

// Created empty by the entry and shared by its holders.
struct FenetresPartagees {
    std::atomic<PoigneeFenetre> fenetre{nullptr};
    std::atomic<PoigneeFenetre> zone{nullptr};
    std::atomic<bool> quitter{false};
};

struct OptionsDemarrage {
    std::string lecteur;
    std::optional<std::string> capture;
    std::optional<std::string> explorer;
    bool admin = false;
    std::uint8_t onglet = 0;
};

}  // namespace tolvex
