#pragma once
// The data folder %APPDATA%\Tolvex and its files: atomic saves, silent
// loads, and the per-drive history and free-space points.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "commun/date.hpp"
#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"
#include "donnees/json.hpp"

namespace tolvex {

// Windows-style path text of the data folder, created on every call
// (errors of the creation ignored).
std::string trouver_dossier_donnees();

// Saves as <name>.tmp, then renames it over <name>, in the data folder.
template <class T>
Resultat<void> enregistrer_json(std::string_view nom, const T& valeur);

// Reads a whole file; the default on any failure, silently.
template <class T>
T charger_json(std::string_view chemin, T defaut);

// Guards every append to a history or points file.
std::mutex& verrou_donnees();

// A history keeps the latest readings only.
inline constexpr std::size_t max_releves = 40;

std::string nom_fichier_lecteur(std::string_view base, std::string_view lecteur);
std::vector<Releve> charger_historique(std::string_view lecteur);
std::vector<Point> charger_points(std::string_view lecteur);
void ajouter_releve(std::string_view lecteur, const Releve& releve);
void ajouter_point(std::string_view lecteur, std::uint64_t libre);
// The same at a given instant instead of now.
void ajouter_point(std::string_view lecteur, std::uint64_t libre, const DateLocale& instant);

}  // namespace tolvex
