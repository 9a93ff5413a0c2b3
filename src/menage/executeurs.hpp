#pragma once
// Programs and PowerShell commands run hidden with the end of their output
// kept, the restore point made before a clean-up, and the sentence that
// tells the user what an action will do.
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"

namespace tolvex {

struct ResultatExecution {
    bool succes = false;  // exit code 0
    std::string texte;    // the kept output, or the start error
    bool operator==(const ResultatExecution&) const = default;
};

// Runs the program (a bare name looked up on the search path, or a full
// path) with the arguments, without a window, and waits for its end with no
// time limit. A start failure gives "program : system error".
ResultatExecution executer_programme(std::string_view programme, const std::vector<std::string>& arguments);
// powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command,
// the output switched to UTF-8 first.
ResultatExecution executer_powershell(std::string_view commande);

// Both streams decoded as UTF-8 and trimmed, standard error after standard
// output, blank lines dropped, the last six lines joined by line feeds.
std::string garder_sortie(std::string_view sortie, std::string_view erreurs);

// The script that asks Windows for a restore point named after the
// description, or accepts one made in the last 24 hours.
std::string script_point_restauration(std::string_view description, bool en_anglais);
// Success or failure, each with PowerShell's text.
Resultat<std::string> creer_point_restauration(std::string_view description);

// What the action will do on the path, for the confirmation dialog. Reads
// the path's attributes for Supprimer; never fails.
std::string decrire_action(const Action& action, std::string_view chemin);
std::string decrire_action(const Action& action, std::string_view chemin, bool en_anglais);

}  // namespace tolvex
