#pragma once
// Runs a program hidden, with no input, and gives back its exit code and
// both outputs as raw bytes. The alert command needs the code and the two
// outputs apart, so it keeps this small runner of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvex {

struct SortieProcessus {
    // The system's error text when the program could not be started.
    std::optional<std::string> erreur_lancement;
    std::uint32_t code = 0;
    std::string sortie;
    std::string erreurs;
};

// Platform: waits for the end with no time limit. On POSIX a process ended
// by a signal gets 128 + the signal number.
SortieProcessus lancer_processus(std::string_view programme, const std::vector<std::string>& arguments);

}  // namespace tolvex
