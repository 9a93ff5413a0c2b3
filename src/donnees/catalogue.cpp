/*
 * Joins the built-in catalogue with the user's own file. charger_catalogue_detaille parses the
 * compiled-in text, then adds the personal entries and masks of catalogue.json;
 * construire_catalogue_effectif merges the three lists, and enregistrer_catalogue writes the two
 * personal ones back. Entries carry no identifier: est_masque, est_perso and basculer_masque match
 * them by path through meme_chemin. A toggled mask changes only the Catalogue in memory until
 * enregistrer_catalogue is called.
 */
#include "donnees/catalogue.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "commun/chemin.hpp"
#include "commun/utf.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/json.hpp"
#include "donnees/reglages.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {
namespace {

std::string_view sans_barres_finales(std::string_view s) {
    while (!s.empty() && s.back() == '\\') s.remove_suffix(1);
    return s;
}

// Unicode White_Space, so that a command of no-break spaces is as empty as one
// of plain blanks.
bool commande_blanche(std::string_view s) { return sans_blancs(utf8_vers_utf32(s)).empty(); }

}  // namespace

bool meme_chemin(std::string_view a, std::string_view b) {
    return comparer_sans_casse(sans_barres_finales(a), sans_barres_finales(b));
}

Catalogue charger_catalogue() { return charger_catalogue_detaille().catalogue; }

ChargementCatalogue charger_catalogue_detaille(bool essais) {
    ChargementCatalogue lu;
    Catalogue& c = lu.catalogue;
    auto base = lire_json<FichierBase>(catalogue_integre());
    if (!base) {
        // A defect of the build, not of the user's data.
        std::fprintf(stderr, "catalogue de base: %s\n", base.erreur().c_str());
        std::abort();
    }
    c.base = std::move(base).valeur().coupables;
    if (mode_demo.load()) return lu;

    const std::string chemin = joindre_chemin(trouver_dossier_donnees(), "catalogue.json");
    auto fichier = charger_json_detaille(chemin, FichierPerso{}, essais);
    lu.illisible = std::move(fichier.illisible);
    FichierPerso& perso = fichier.valeur;
    // A personal entry with a command but no action gets a Powershell action holding that command.
    // The text is copied before commande is cleared, and the file takes this form at the next
    // save.
    for (Coupable& k : perso.coupables) {
        if (std::holds_alternative<Aucune>(k.action) && !commande_blanche(k.commande)) {
            k.action = Powershell{k.commande};
            k.commande.clear();
        }
    }
    c.perso = std::move(perso.coupables);
    c.masques = std::move(perso.masques);
    return lu;
}

bool est_masque(const Catalogue& catalogue, const Coupable& coupable) {
    return std::any_of(catalogue.masques.begin(), catalogue.masques.end(),
                       [&](const std::string& m) { return meme_chemin(m, coupable.chemin); });
}

bool est_perso(const Catalogue& catalogue, const Coupable& coupable) {
    return std::any_of(catalogue.perso.begin(), catalogue.perso.end(),
                       [&](const Coupable& p) { return meme_chemin(p.chemin, coupable.chemin); });
}

void basculer_masque(Catalogue& catalogue, const Coupable& coupable) {
    if (est_masque(catalogue, coupable)) {
        std::erase_if(catalogue.masques, [&](const std::string& m) { return meme_chemin(m, coupable.chemin); });
    } else {
        catalogue.masques.push_back(coupable.chemin);
    }
}

std::vector<EntreeCatalogue> construire_catalogue_effectif(const Catalogue& catalogue) {
    std::vector<EntreeCatalogue> effectif;
    effectif.reserve(catalogue.perso.size() + catalogue.base.size());
    // Personal entries come first and are not tested against the masks, so a mask on the same path
    // hides the built-in entry alone.
    for (const Coupable& p : catalogue.perso) effectif.push_back({true, p});
    for (const Coupable& b : catalogue.base) {
        if (est_masque(catalogue, b) || est_perso(catalogue, b)) continue;
        effectif.push_back({false, b});
    }
    return effectif;
}

Resultat<void> enregistrer_catalogue(const Catalogue& catalogue) {
    if (mode_demo.load()) return {};
    return enregistrer_json("catalogue.json", FichierPerso{catalogue.perso, catalogue.masques});
}

}  // namespace tolvex
