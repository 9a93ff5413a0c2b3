#pragma once
// The clean-up confirmation without a GUI: every line the dialog shows for
// a pending plan, worked out again at each frame. Not masked here.
#include <optional>
#include <string>
#include <vector>

#include "analyse/nettoyage.hpp"
#include "donnees/enregistrements.hpp"

namespace tolvex {

struct VueDialogueMenage {
    std::string titre;          // the window's title
    std::string nom;
    std::string taille;         // "12,3 Go dans"
    std::string chemin;
    std::optional<std::string> note;
    std::string entete;         // "CE QUI SERA FAIT"
    std::string description;    // decrire_action
    std::optional<std::string> entete_exclus;  // Supprimer with excluded sub-paths only
    std::vector<std::string> exclus;
    std::optional<std::string> avertissement;  // Programme and Powershell
    std::string case_point;     // the restore-point checkbox
    std::string explication;
    std::string lancer;
    std::string annuler;
};

std::string titre_dialogue_menage(bool en_anglais);
bool est_action_avancee(const Action& action);
VueDialogueMenage vue_dialogue_menage(const PlanMenage& plan, bool en_anglais);

}  // namespace tolvex
