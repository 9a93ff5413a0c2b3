#pragma once
// The background analyses: one process-wide queue of drives, one worker
// thread at a time, and the map of each drive's latest analysis.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "commun/fichier.hpp"
#include "donnees/enregistrements.hpp"
#include "scan/scanner.hpp"

namespace tolvex {

// Which history file a drive's readings come from, and its stamp.
struct EmpreinteHistorique {
    std::string chemin;
    EmpreinteFichier fichier;
    bool operator==(const EmpreinteHistorique&) const = default;
};
EmpreinteHistorique empreinte_historique(std::string_view lecteur);

// A reading the worker added to a drive's history, with the history's
// stamp just before and just after: the window adds it to the readings it
// holds when it holds the file as it was before, instead of reading it
// again. A newer reading of the same drive replaces one not yet taken.
struct ReleveRemis {
    Releve releve;
    EmpreinteHistorique avant, apres;
};

struct EtatAnalyses {
    // The only nesting of these locks: verrou_file, then verrou_lecteur.
    std::mutex verrou_lecteur;
    std::string lecteur_en_cours;
    Progression progression;
    std::mutex verrou_file;
    std::deque<std::string> file_attente;
    std::mutex verrou_resultats;
    std::map<std::string, Analyse> resultats;
    std::mutex verrou_remis;
    std::map<std::string, ReleveRemis> releves_remis;  // by drive
    std::atomic<std::uint64_t> analyses_terminees{0};
    std::atomic<bool> en_cours{false};
};

EtatAnalyses& etat_analyses();

// The analysis of a drive however its letter is spelled ("c:" finds the
// result keyed "C:"), or null; the caller holds verrou_resultats.
const Analyse* analyse_du_lecteur(const EtatAnalyses& etat, std::string_view lecteur);

// Readings go to the history only when this is set (administrator, outside
// capture mode); true until the start-up decides.
extern std::atomic<bool> enregistrer_releves;

void lancer_analyses(const std::vector<std::string>& lecteurs);
void traiter_file_analyses();
void arreter_analyses();
bool est_lecteur_occupe(std::string_view lecteur);

// The window publishes its repaint request once; later publications are
// ignored. Until then demander_rafraichissement does nothing.
void publier_contexte_fenetre(std::function<void()> rafraichir);
void demander_rafraichissement();

// The reading a finished analysis leaves in the drive's history.
Releve construire_releve(const Analyse& analyse, std::uint64_t libre, std::uint64_t total);

}  // namespace tolvex
