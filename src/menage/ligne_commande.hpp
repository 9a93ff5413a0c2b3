#pragma once
// Windows command lines, built as texts so that both builds test them.
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.hpp"

namespace tolvex {

// The program in double quotes, then each argument after one blank, quoted
// by the C runtime's rules so that the child gets it back whole.
std::string ligne_commande_windows(std::string_view programme, const std::vector<std::string>& arguments);

// A .bat or .cmd file (ASCII case ignored), which only cmd.exe can run.
bool est_fichier_commandes(std::string_view chemin);

// The command line that has interpreteur (cmd.exe) run the batch file
// script with the arguments. cmd.exe reads a line by rules of its own, so
// every argument goes in double quotes, and one holding what cmd.exe would
// still act on inside them (%, a double quote, a line break or another
// control character) is refused: a path put into an argument must never run
// a command.
Resultat<std::string> ligne_commande_cmd(std::string_view interpreteur, std::string_view script,
                                         const std::vector<std::string>& arguments, bool en_anglais);

}  // namespace tolvex
