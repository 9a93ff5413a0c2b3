#pragma once
// A confirmed clean-up, run on a thread of its own, one at a time: restore
// point, action, a fresh walk of the cleaned place grafted into the drive's
// analysis, then a result the window takes on its next frame.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "donnees/enregistrements.hpp"

namespace tolvex {

struct PlanMenage {
    std::string nom;   // in the display language
    std::string chemin;
    std::vector<std::string> exclus;
    std::string note;  // in the display language; for the dialog
    Action action;
    std::uint64_t taille = 0;  // net size; for the dialog
    bool point_restauration = false;
};

struct ResultatMenage {
    std::string nom;
    bool ok = false;
    std::string message;
    bool operator==(const ResultatMenage&) const = default;
};

struct EtatMenage {
    std::mutex verrou;
    std::optional<ResultatMenage> resultat;
    std::atomic<bool> en_cours{false};
};

EtatMenage& etat_menage();

// Drops the plan when a run is under way.
void lancer_menage(std::string nom, Action action, std::string chemin, std::vector<std::string> exclus,
                   bool point_restauration);
void executer_menage(PlanMenage plan);

// The folder walked again after the clean-up: the path when it is an
// existing folder, else its parent; none when there is no parent.
std::optional<std::string> dossier_a_rescanner(const std::string& chemin);
// The key of the analysis map for a path: its drive, upper-cased.
std::string cle_lecteur(const std::string& chemin);

}  // namespace tolvex
