#pragma once
// The catalogue of known space wasters: the built-in entries, the user's own
// entries and the masks that hide built-in ones, merged into the effective
// catalogue.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"

namespace tolvex {

struct Catalogue {
    std::vector<Coupable> base;  // built-in, in text order; never saved
    std::vector<Coupable> perso;
    std::vector<std::string> masques;  // chemin of each hidden built-in entry
};

struct EntreeCatalogue {
    bool perso = false;
    Coupable coupable;
};

// The built-in text (FichierBase, CR LF line ends).
std::string_view catalogue_integre();

// Same path: trailing backslashes removed, then equal ignoring ASCII case;
// compared as written, before any expansion.
bool meme_chemin(std::string_view a, std::string_view b);

// Stops the program when the built-in text does not parse. In demo mode the
// user's catalogue.json is not read.
Catalogue charger_catalogue();
// The same, with the system's message when catalogue.json exists but could
// not be read (the personal part is then empty). Without essais, one try.
struct ChargementCatalogue {
    Catalogue catalogue;
    std::optional<std::string> illisible;
};
ChargementCatalogue charger_catalogue_detaille(bool essais = true);
bool est_masque(const Catalogue& catalogue, const Coupable& coupable);
// The built-in entry is overridden by a personal one at the same path.
bool est_perso(const Catalogue& catalogue, const Coupable& coupable);
void basculer_masque(Catalogue& catalogue, const Coupable& coupable);
std::vector<EntreeCatalogue> construire_catalogue_effectif(const Catalogue& catalogue);
// Writes catalogue.json (personal entries and masks only). In demo mode
// nothing is written, so that a demo run never replaces the user's file.
Resultat<void> enregistrer_catalogue(const Catalogue& catalogue);

}  // namespace tolvex
