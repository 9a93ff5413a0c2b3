#pragma once
// The command line of the program and the start-up choices drawn from it:
// no GUI, no system call, so every rule is tested alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "donnees/enregistrements.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {

// Each option is looked for on its own: exact, case-sensitive match, first
// occurrence only; a value option takes the next argument whatever it is
// (which still counts as an option too), and is absent as the last one.
struct OptionsLigne {
    bool demarrage = false;
    bool sans_admin = false;
    bool demo = false;
    std::optional<std::string> capture;
    std::optional<std::string> onglet;
    std::optional<std::string> explorer;
    std::optional<std::string> langue;
    std::optional<std::string> lecteur;
    bool operator==(const OptionsLigne&) const = default;
};

OptionsLigne lire_options(const std::vector<std::string>& arguments);

// Trailing backslashes and colons dropped, upper case, then ":" (both d
// and d:\ give "D:"; an empty value gives ":").
std::string normaliser_lecteur(std::string_view valeur);

// --lecteur when given, else the first active drive (sorted), else "C:".
std::string choisir_premier_lecteur(const std::optional<std::string>& option, const Reglages& reglages);

// The arguments of the elevated relaunch, each quoted by the Windows
// command-line rules, so that the copy parses them back unchanged; then
// joined with one blank.
std::vector<std::string> citer_arguments(const std::vector<std::string>& arguments);

// The first analyses: the first drive, then the other drives of the list
// (sorted active letters; empty in capture mode) without its exact copies.
std::vector<std::string> lecteurs_a_analyser(std::vector<std::string> actifs, const std::string& lecteur);

// The end of the program once its window has closed: waits for a reading or
// a free-space point being appended and for a settings save (their locks,
// kept so that none starts), flushes the C streams, then ends the process
// at once. The analysis and clean-up threads and the walker's pool are never
// joined; letting the runtime's exit tear down what they still use crashed
// now and then. Every data file is written whole by a rename, so none is
// left half written.
[[noreturn]] void finir_programme(int code);

// tolvex.ancien.exe beside the running executable, left by an update;
// every error ignored.
void supprimer_ancien_executable();

}  // namespace tolvex
