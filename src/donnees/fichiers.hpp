#pragma once
// The data folder %APPDATA%\Tolvex and its files: atomic saves, silent
// loads, and the per-drive history and free-space points.
#include <cstdint>
#include <mutex>
#include <optional>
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

// Saves as <name>.tmp, then renames it over <name>, in the data folder. A
// failed save removes its temporary file and leaves <name> as it was. A
// <name> that failed to parse is first kept beside it as
// <name>.illisible-YYYYMMDD-HHMMSS (the three newest by their files' times
// kept, always the one just made), and an avis says so; a <name> that
// could not be read at all is never replaced: the save fails with the
// system's message. A name that is not one entry of the folder (a path
// separator in it) is refused.
template <class T>
Resultat<void> enregistrer_json(std::string_view nom, const T& valeur);

// Reads a whole file; the default on any failure, silently. A file that
// cannot be opened or read is tried a few times over a short moment first.
template <class T>
T charger_json(std::string_view chemin, T defaut);

// A load that also tells a file which exists but could not be read, for the
// callers that must not take the default for its content.
template <class T>
struct ChargementJson {
    T valeur;                               // the default unless the file read
    std::optional<std::string> illisible;   // the system's message
};
// Without essais, the file is tried once: the caller has already waited for
// it to become readable.
template <class T>
ChargementJson<T> charger_json_detaille(std::string_view chemin, T defaut, bool essais = true);

// Removes the <name>.tmp files of the data files that no save is writing,
// left by a save that was cut short: only those names, and nothing when the
// data folder is a link.
void retirer_temporaires_abandonnes();

// What the window must tell the user about the data files, once.
struct AvisDonnees {
    enum class Genre : std::uint8_t {
        copie_illisible,     // fichier: the file's name; detail: the path of its copy
        releve_non_enregistre  // fichier: the drive; detail: the error text
    };
    Genre genre = Genre::copie_illisible;
    std::string fichier;
    std::string detail;
    bool operator==(const AvisDonnees&) const = default;
};
void signaler_avis(AvisDonnees avis);
// The avis not taken yet, oldest first; the list is emptied.
std::vector<AvisDonnees> prendre_avis();

// Guards every append to a history or points file.
std::mutex& verrou_donnees();

// A history keeps the latest readings only.
inline constexpr std::size_t max_releves = 40;

std::string nom_fichier_lecteur(std::string_view base, std::string_view lecteur);
std::vector<Releve> charger_historique(std::string_view lecteur);
std::vector<Point> charger_points(std::string_view lecteur);
Resultat<void> ajouter_releve(std::string_view lecteur, const Releve& releve);
// Success also when the last point is too recent and nothing is written.
Resultat<void> ajouter_point(std::string_view lecteur, std::uint64_t libre);
// The same at a given instant instead of now.
Resultat<void> ajouter_point(std::string_view lecteur, std::uint64_t libre, const DateLocale& instant);

}  // namespace tolvex
