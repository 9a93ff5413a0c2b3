#include "donnees/fichiers.hpp"

#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "commun/date.hpp"
#include "commun/environnement.hpp"
#include "commun/fichier.hpp"
#include "commun/utf.hpp"

namespace tolvex {
namespace {

constexpr std::size_t max_points = 2000;
constexpr std::int64_t ecart_points_s = 21600;

std::string nom_par_lecteur(std::string_view base, std::string_view lecteur) {
    std::string_view l = lecteur;
    while (!l.empty() && l.back() == ':') l.remove_suffix(1);
    return std::string(base) + "-" + majuscules(l) + ".json";
}

}  // namespace

std::string trouver_dossier_donnees() {
    const auto appdata = lire_variable("APPDATA");
    const std::string dossier = joindre_chemin(appdata ? *appdata : std::string("."), "Tolvex");
    creer_dossiers(dossier);
    return dossier;
}

template <class T>
Resultat<void> enregistrer_json(std::string_view nom, const T& valeur) {
    const std::string dossier = trouver_dossier_donnees();
    const std::string cible = joindre_chemin(dossier, nom);
    const std::string temporaire = cible + ".tmp";
    const std::string texte = ecrire_json(valeur);
    if (auto r = ecrire_fichier(temporaire, texte); !r) return Erreur{r.erreur()};
    if (auto r = renommer_remplacer(temporaire, cible); !r) return Erreur{r.erreur()};
    return {};
}

template <class T>
T charger_json(std::string_view chemin, T defaut) {
    auto contenu = lire_fichier(chemin);
    if (!contenu || !est_utf8_valide(contenu.valeur())) return defaut;
    auto lu = lire_json<T>(contenu.valeur());
    if (!lu) return defaut;
    return std::move(lu).valeur();
}

#define TOLVEX_FICHIER(T)                                                      \
    template Resultat<void> enregistrer_json<T>(std::string_view, const T&); \
    template T charger_json<T>(std::string_view, T);
TOLVEX_FICHIER(FichierPerso)
TOLVEX_FICHIER(Reglages)
TOLVEX_FICHIER(Historique)
TOLVEX_FICHIER(Points)
#undef TOLVEX_FICHIER

std::mutex& verrou_donnees() {
    static std::mutex verrou;
    return verrou;
}

std::string nom_fichier_lecteur(std::string_view base, std::string_view lecteur) {
    const std::string par_lecteur = nom_par_lecteur(base, lecteur);
    if (lecteur.size() == 2 && egal_ascii_sans_casse(lecteur, "C:")) {
        const std::string dossier = trouver_dossier_donnees();
        const std::string ancien = std::string(base) + ".json";
        if (!existe(joindre_chemin(dossier, par_lecteur)) && existe(joindre_chemin(dossier, ancien))) return ancien;
    }
    return par_lecteur;
}

std::vector<Releve> charger_historique(std::string_view lecteur) {
    const std::string chemin = joindre_chemin(trouver_dossier_donnees(), nom_fichier_lecteur("historique", lecteur));
    return charger_json(chemin, Historique{}).releves;
}

std::vector<Point> charger_points(std::string_view lecteur) {
    const std::string chemin = joindre_chemin(trouver_dossier_donnees(), nom_fichier_lecteur("points", lecteur));
    return charger_json(chemin, Points{}).points;
}

void ajouter_releve(std::string_view lecteur, const Releve& releve) {
    std::lock_guard verrou(verrou_donnees());
    Historique h{charger_historique(lecteur)};
    h.releves.push_back(releve);
    if (h.releves.size() > max_releves) h.releves.erase(h.releves.begin(), h.releves.end() - max_releves);
    (void)enregistrer_json(nom_par_lecteur("historique", lecteur), h);
}

void ajouter_point(std::string_view lecteur, std::uint64_t libre, const DateLocale& instant) {
    std::lock_guard verrou(verrou_donnees());
    Points p{charger_points(lecteur)};
    if (!p.points.empty()) {
        if (const auto derniere = lire_rfc3339(p.points.back().first)) {
            // Also blocks while the last point lies in the future.
            if (secondes_entre(*derniere, instant) < ecart_points_s) return;
        }
    }
    p.points.emplace_back(ecrire_rfc3339(instant), libre);
    if (p.points.size() > max_points) p.points.erase(p.points.begin(), p.points.end() - max_points);
    (void)enregistrer_json(nom_par_lecteur("points", lecteur), p);
}

void ajouter_point(std::string_view lecteur, std::uint64_t libre) { ajouter_point(lecteur, libre, maintenant()); }

}  // namespace tolvex
