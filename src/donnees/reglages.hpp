#pragma once
// reglages.json with its defaults and the migration of the single-drive
// form; drive thresholds, the active drives, the expansion of %VARIABLE%
// references and the ASCII case-insensitive comparison.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"

namespace tolvex {

// Never fails: the default settings when the file is missing or invalid,
// then drive C: added when no drive is listed.
Reglages charger_reglages();
// Saves are serialised: the window and the alert threads both save.
Resultat<void> enregistrer_reglages(const Reglages& reglages);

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
