/*
 * Reads and changes the process environment through the C library, and derives USERPROFILE from
 * HOME by way of the drive table. TOLVEX_LECTEURS must therefore be set before
 * preparer_environnement runs.
 */
#include <cstdlib>
#include <cstring>

#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "commun/utf.hpp"

extern char** environ;

namespace tolvex {

std::optional<std::string> lire_variable(std::string_view nom) {
    // The copy supplies the terminating null that a string_view need not have.
    const char* v = std::getenv(std::string(nom).c_str());
    if (!v || !est_utf8_valide(v)) return std::nullopt;
    return std::string(v);
}

void definir_variable(std::string_view nom, std::string_view valeur) {
    setenv(std::string(nom).c_str(), std::string(valeur).c_str(), 1);
}

void effacer_variable(std::string_view nom) { unsetenv(std::string(nom).c_str()); }

std::vector<std::pair<std::string, std::string>> variables_environnement() {
    std::vector<std::pair<std::string, std::string>> liste;
    // The environment pointer itself may be null once the environment has been cleared.
    for (char** e = environ; e && *e; ++e) {
        const char* egal = std::strchr(*e, '=');
        if (!egal) continue;
        liste.emplace_back(std::string(static_cast<const char*>(*e), egal), std::string(egal + 1));
    }
    return liste;
}

void preparer_environnement() {
    if (std::getenv("USERPROFILE")) return;
    const char* maison = std::getenv("HOME");
    // An empty or unset HOME leaves USERPROFILE unset.
    if (maison && *maison) setenv("USERPROFILE", chemin_depuis_natif(maison).c_str(), 1);
}

}  // namespace tolvex
