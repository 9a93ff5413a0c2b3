/*
 * Holds the values that the JSON readers fill and the writers turn back into text. FichierPerso
 * and FichierBase hold Coupable entries, each with one Action; Reglages holds one ReglageLecteur
 * per drive; Historique and Points hold dated measurements, newest last. Nothing here checks a
 * value: ranges and required fields are enforced while reading. A default member value is what an
 * absent optional field leaves in place, so changing one changes how existing files load.
 */
#pragma once
// The persisted records: plain values, copied whole. Their JSON form is in
// donnees/json.hpp.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tolvex {

struct Aucune {
    bool operator==(const Aucune&) const = default;
};
// The writer leaves out a member equal to its default here, and the reader restores it from here,
// so the two must change together.
struct Supprimer {
    std::string motif = "*";
    std::uint32_t jours = 0;
    std::uint64_t taille_min_mo = 0;
    bool operator==(const Supprimer&) const = default;
};
struct Corbeille {
    bool operator==(const Corbeille&) const = default;
};
struct Dism {
    bool operator==(const Dism&) const = default;
};
struct CargoClean {
    bool operator==(const CargoClean&) const = default;
};
struct CacheLivraison {
    bool operator==(const CacheLivraison&) const = default;
};
struct Programme {
    std::string exe;
    std::vector<std::string> args;
    bool operator==(const Programme&) const = default;
};
struct Powershell {
    std::string script;
    bool operator==(const Powershell&) const = default;
};

// Variants in declared order; a new Action is Aucune.
using Action = std::variant<Aucune, Supprimer, Corbeille, Dism, CargoClean, CacheLivraison, Programme, Powershell>;

struct Coupable {
    std::string nom;
    std::string nom_en;
    std::string type;    // "dossier", "fichier", "rust-target", "fausse-piste", or any text
    std::string chemin;  // may hold %VARIABLES% and * wildcards
    double seuil_go = 0.0;
    Action action;
    // Dropped at the next save, since the writer does not put it out.
    std::string commande;  // legacy, read only
    std::string note;
    std::string note_en;
    std::string decouvert;  // "%Y-%m-%d" or empty
    bool operator==(const Coupable&) const = default;
};

struct FichierPerso {
    std::vector<Coupable> coupables;
    std::vector<std::string> masques;
    bool operator==(const FichierPerso&) const = default;
};

struct FichierBase {
    std::vector<Coupable> coupables;
    bool operator==(const FichierBase&) const = default;
};

struct ReglageLecteur {
    std::string lettre;  // "C:"
    bool actif = false;
    std::uint64_t seuil_go = 0;
    // Written as null when empty; null and a missing key both read back as empty.
    std::optional<std::string> derniere_alerte;
    bool operator==(const ReglageLecteur&) const = default;
};

struct Reglages {
    std::vector<ReglageLecteur> lecteurs;
    std::uint32_t intervalle_analyse_jours = 7;
    std::string langue = "auto";
    bool notif_windows = true;
    bool pushover = false;
    bool ntfy = false;
    std::string ntfy_url;
    bool commande_active = false;
    std::string commande;
    std::optional<std::uint64_t> seuil_alerte_go;  // legacy, read only
    std::optional<std::string> derniere_alerte;    // legacy, read only
    bool operator==(const Reglages&) const = default;
};

struct Releve {
    std::string date;
    std::uint64_t libre = 0;
    std::uint64_t total = 0;
    double duree_s = 0.0;
    // The sorted keys let the writer append them in one pass and the direct reader insert at the
    // end.
    std::map<std::string, std::uint64_t> tailles;  // byte order of the paths
    bool operator==(const Releve&) const = default;
};

struct Historique {
    std::vector<Releve> releves;
    bool operator==(const Historique&) const = default;
};

using Point = std::pair<std::string, std::uint64_t>;  // date, free bytes

// The last point is the one a new point's spacing is measured from.
struct Points {
    std::vector<Point> points;
    bool operator==(const Points&) const = default;
};

}  // namespace tolvex
