#include "donnees/reglages.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "donnees/fichiers.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {

ChargementReglages charger_reglages_detaille(bool essais) {
    auto lu = charger_json_detaille(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), Reglages{}, essais);
    Reglages& r = lu.valeur;
    if (r.lecteurs.empty()) {
        ReglageLecteur c;
        c.lettre = "C:";
        c.actif = true;
        c.seuil_go = r.seuil_alerte_go ? *r.seuil_alerte_go : seuil_par_defaut(espace_disque("C:").second);
        c.derniere_alerte = r.derniere_alerte;
        r.lecteurs.push_back(std::move(c));
    }
    return {std::move(r), std::move(lu.illisible)};
}

Reglages charger_reglages() { return charger_reglages_detaille().reglages; }

std::mutex& verrou_reglages() {
    static std::mutex verrou;
    return verrou;
}

Resultat<void> enregistrer_reglages(const Reglages& reglages) {
    // Two saves must not interleave on reglages.json.tmp.
    std::lock_guard garde(verrou_reglages());
    return enregistrer_json("reglages.json", reglages);
}

ModificationReglages modifier_reglages(const std::function<void(Reglages&)>& changer, bool essais) {
    std::lock_guard garde(verrou_reglages());
    ChargementReglages lu = charger_reglages_detaille(essais);
    if (lu.illisible) return {Erreur{std::move(*lu.illisible)}, true};
    changer(lu.reglages);
    return {enregistrer_json("reglages.json", lu.reglages), false};
}

std::uint64_t seuil_par_defaut(std::uint64_t total) {
    const double go = static_cast<double>(total) / static_cast<double>(std::uint64_t{1} << 30);
    const double seuil = std::round(go * 0.1);
    return static_cast<std::uint64_t>(std::clamp(seuil, 10.0, 200.0));
}

std::uint64_t trouver_seuil(const Reglages& reglages, std::string_view lecteur) {
    for (const auto& l : reglages.lecteurs)
        if (comparer_sans_casse(l.lettre, lecteur)) return l.seuil_go;
    return seuil_par_defaut(espace_disque(lecteur).second);
}

std::vector<std::string> trier_lecteurs_actifs(const Reglages& reglages) {
    std::vector<std::string> actifs = lecteurs_actifs(reglages.lecteurs);
    std::sort(actifs.begin(), actifs.end());
    return actifs;
}

std::string developper_variables(std::string_view texte) {
    std::string sortie;
    std::size_t pos = 0;
    while (pos < texte.size()) {
        const std::size_t ouvre = texte.find('%', pos);
        if (ouvre == std::string_view::npos) break;
        sortie.append(texte, pos, ouvre - pos);
        const std::size_t ferme = texte.find('%', ouvre + 1);
        if (ferme == std::string_view::npos) {
            pos = ouvre;
            break;
        }
        const std::string_view nom = texte.substr(ouvre + 1, ferme - ouvre - 1);
        const auto valeur = nom.empty() ? std::nullopt : lire_variable_sans_casse(nom);
        if (valeur)
            sortie += *valeur;
        else
            sortie.append(texte, ouvre, ferme - ouvre + 1);
        pos = ferme + 1;
    }
    if (pos < texte.size()) sortie.append(texte, pos);
    return sortie;
}

bool comparer_sans_casse(std::string_view a, std::string_view b) { return egal_ascii_sans_casse(a, b); }

}  // namespace tolvex
