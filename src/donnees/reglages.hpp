#pragma once
// reglages.json with its defaults and the migration of the single-drive
// form; drive thresholds, the active drives, the expansion of %VARIABLE%
// references and the ASCII case-insensitive comparison.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"

namespace tolvex {

// Never fails: the default settings when the file is missing or invalid,
// then drive C: added when no drive is listed.
Reglages charger_reglages();
// The same, with the system's message when reglages.json exists but could
// not be read (the settings are then the defaults). Without essais, one try.
struct ChargementReglages {
    Reglages reglages;
    std::optional<std::string> illisible;
};
ChargementReglages charger_reglages_detaille(bool essais = true);

// Held by every save and change of reglages.json, whoever makes it, and by
// the end of the program, which so waits for a save under way.
std::mutex& verrou_reglages();
Resultat<void> enregistrer_reglages(const Reglages& reglages);
// One change of reglages.json: loaded, changed, saved, all under
// verrou_reglages, so that two writers never lose each other's change;
// each changes only its own fields. A file that exists but cannot be read
// is neither changed nor replaced: changer is not called, and the error is
// the system's message.
struct ModificationReglages {
    Resultat<void> resultat;
    bool illisible = false;
};
ModificationReglages modifier_reglages(const std::function<void(Reglages&)>& changer, bool essais = true);

// 10 % of the total in GB of 2^30 bytes, rounded half away from zero,
// within 10..200.
std::uint64_t seuil_par_defaut(std::uint64_t total);
// The stored threshold of the drive (active or not), else the default from
// its size.
std::uint64_t trouver_seuil(const Reglages& reglages, std::string_view lecteur);
std::vector<std::string> trier_lecteurs_actifs(const Reglages& reglages);

// %NAME% references replaced by the environment's values, names looked up
// ignoring case; unknown references stay as written.
std::string developper_variables(std::string_view texte);
bool comparer_sans_casse(std::string_view a, std::string_view b);

}  // namespace tolvex
