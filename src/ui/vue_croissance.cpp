#include "ui/vue_croissance.hpp"

#include <algorithm>

#include "commun/date.hpp"
#include "format/format.hpp"

namespace tolvex {

std::string texte_date_releve(const std::string& date, bool en) {
    if (const auto d = lire_rfc3339(date)) return formater_date(*d, en);
    return date;
}

std::vector<EntreeComparaison> entrees_comparaison(const std::vector<Releve>& releves, bool en) {
    std::vector<EntreeComparaison> entrees;
    for (std::size_t i = releves.size(); i-- > 1;)
        entrees.push_back({i - 1, texte_date_releve(releves[i - 1].date, en)});
    return entrees;
}

bool choisir_comparaison(Application& app, std::size_t index) {
    if (index == app.index_comparaison) return false;
    app.index_comparaison = index;
    rafraichir_donnees(app, false);
    return true;
}

Pastille pastille_connu(bool en) { return {en ? "known" : "connu", theme::neutre, theme::encre_secondaire}; }
Pastille pastille_inconnu(bool en) { return {en ? "UNKNOWN" : "INCONNU", theme::fond_ambre, theme::ambre}; }

std::vector<LigneHausse> lignes_hausses(const std::vector<Hausse>& hausses, const Couverture& connus,
                                        bool en) {
    std::vector<LigneHausse> lignes;
    lignes.reserve(hausses.size());
    for (const Hausse& h : hausses) {
        LigneHausse l;
        l.chemin = h.chemin;
        l.connu = connus.couvre(h.chemin);
        l.tag = l.connu ? pastille_connu(en) : pastille_inconnu(en);
        l.avant = formater_taille(h.avant, en);
        l.maintenant = formater_taille(h.maintenant, en);
        l.hausse = formater_ecart(static_cast<std::int64_t>(h.maintenant) - static_cast<std::int64_t>(h.avant), en);
        l.octets = h.maintenant;
        lignes.push_back(std::move(l));
    }
    return lignes;
}

std::vector<GrosDossier> plus_gros_dossiers(const std::vector<Releve>& releves) {
    std::vector<GrosDossier> dossiers;
    if (releves.empty()) return dossiers;
    for (const auto& [chemin, octets] : releves.back().tailles)
        if (std::count(chemin.begin(), chemin.end(), '\\') == 2) dossiers.push_back({chemin, octets});
    std::stable_sort(dossiers.begin(), dossiers.end(),
                     [](const GrosDossier& a, const GrosDossier& b) { return a.octets > b.octets; });
    if (dossiers.size() > max_plus_gros_dossiers) dossiers.resize(max_plus_gros_dossiers);
    return dossiers;
}

TextesCroissance textes_croissance(bool en) {
    if (en)
        return {"Compare the current state with the analysis of",
                "Folders that grew by at least 1 GB. A folder whose subfolder explains most of the growth is hidden.",
                "No folder grew by 1 GB or more since that analysis.",
                {"Folder", "Before", "Now", "Growth", ""},
                "Add to catalog",
                "First analysis saved",
                "Changes will show up after the next analysis (automatic every 7 days, or \"Analyse\"). Meanwhile, "
                "here are the largest folders."};
    return {"Comparer l'état actuel avec l'analyse du",
            "Dossiers qui ont pris au moins 1 Go. Un dossier dont un sous-dossier explique l'essentiel de la hausse "
            "est masqué.",
            "Aucun dossier n'a pris 1 Go ou plus depuis cette analyse.",
            {"Dossier", "Avant", "Maintenant", "Hausse", ""},
            "Ajouter au catalogue",
            "Première analyse enregistrée",
            "Les écarts apparaîtront dès la prochaine analyse (automatique tous les 7 jours, ou « Analyser »). En "
            "attendant, voici les plus gros dossiers."};
}

}  // namespace tolvex
