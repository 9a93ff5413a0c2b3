#pragma once
// Carrying out a culprit's clean-up action on its resolved path: the only
// code of the program that deletes files, with the rules that refuse
// dangerous deletions.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"

namespace tolvex {

struct ResultatAction {
    std::string sortie;          // kept output of a program; empty for deletions
    std::uint64_t fichiers = 0;  // files deleted
    std::uint64_t octets = 0;    // their sizes
    std::uint64_t echecs = 0;    // unreadable entries, unlistable folders, undeletable files
    bool operator==(const ResultatAction&) const = default;
};

// Runs the action on chemin (a folder or a file, Windows-style); exclus are
// the paths of other culprits below it, which Supprimer leaves whole. Texts
// follow the language flag at the time of the call.
Resultat<ResultatAction> appliquer_action(const Action& action, std::string_view chemin,
                                          const std::vector<std::string>& exclus);

// The recursive deletion walker. A file goes when its name matches motif,
// its size is at least taille_min and, with filtre_age, its last write is
// not later than limite (a file time; below 0 nothing is old enough).
// Reparse points are left alone, excluded folders and files (compared lower-cased)
// left whole, and with retirer_vides emptied sub-folders removed; the
// folder given is never removed. The folder given is opened from its drive
// root as every start is (a link no administrator made counts as a folder
// that cannot be listed); below it, every folder is reached through its
// parent's handle and every file deleted through its folder's.
void supprimer_filtre(std::string_view dossier, std::string_view motif, bool filtre_age, std::int64_t limite,
                      std::uint64_t taille_min, bool retirer_vides, const std::vector<std::string>& exclus,
                      ResultatAction& resultat);

// Deletes one file, read-only or not, at the path itself (a link there
// goes, not its target); the system error text on failure. The attributes
// of a file that stays are never changed.
Resultat<void> supprimer_fichier(std::string_view chemin, std::uint32_t attributs);

// The reason a full wipe of chemin is refused (a drive root or one of the
// system's own folders), or nothing. The path is judged as the system
// resolves it and, when it exists, as the folder it really is.
std::optional<std::string> refuser_dossier_protege(std::string_view chemin);
std::optional<std::string> refuser_dossier_protege(std::string_view chemin, bool en_anglais);

// chemin as the system resolves it, lower-cased, the form under which a
// full wipe is judged: '/' as a backslash, the long-path and device
// prefixes gone before a drive or a share, doubled separators, "." and ".."
// resolved without climbing above the drive's or the share's root, trailing
// dots and blanks of names dropped (the system drops them too), no trailing
// separator; a drive root gives "c:". Normalising it again changes nothing.
std::string normaliser(std::string_view chemin);

// For the tests: when set, called with the path of each sub-folder the
// walker is about to enter, after its parent was listed.
extern std::function<void(const std::string&)> crochet_avant_entree;

// Each "{chemin}" of each argument replaced by the path.
std::vector<std::string> remplacer_chemin(const std::vector<std::string>& args, std::string_view chemin);

// For a PowerShell literal in single quotes: every character PowerShell
// reads as a single quote (', U+2018, U+2019, U+201A, U+201B) is doubled.
std::string echapper_apostrophes(std::string_view texte);

// The drive root whose recycle bin Corbeille empties: the first two
// characters of the path and a backslash.
std::string racine_corbeille(std::string_view chemin);
// The outcome of the recycle bin call for its HRESULT.
Resultat<ResultatAction> issue_corbeille(std::uint32_t hresult, bool en_anglais);

// The earliest last-write time a file may have to count as jours days old
// at the file time maintenant; below 0 when that falls before 1601.
std::int64_t limite_age(std::int64_t maintenant, std::uint32_t jours);
// The command the Powershell variant runs: the path in $Chemin, then the
// script, errors of its commands not stopping it.
std::string commande_script(std::string_view chemin, std::string_view script);
// taille_min_mo MB in bytes, held at the largest value instead of wrapping.
std::uint64_t taille_min_octets(std::uint64_t taille_min_mo);

}  // namespace tolvex
