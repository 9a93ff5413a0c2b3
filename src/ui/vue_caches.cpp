/*
 * Builds the rows and texts of the tabs and keeps them in one store hung on the application, so
 * that a frame with unchanged data reuses them. Each getter compares the inputs recorded at the
 * last build with the current ones, rebuilds on a difference, then records the new inputs. What it
 * returns is a reference into that store: a later call of the same getter may replace the contents
 * behind it.
 */
#include "ui/vue_caches.hpp"

#include "commun/chemin.hpp"
#include "donnees/fichiers.hpp"

namespace tolvex {

CachesVues& caches_vues(Application& app) {
    // The store is made on first use. Its generations start at jamais_construit, which differs
    // from an ordinary generation and so forces the first build.
    if (!app.caches) app.caches = std::make_shared<CachesVues>();
    return *app.caches;
}

CacheBilan& bilan_cache(Application& app, bool en) {
    CacheBilan& c = caches_vues(app).bilan;
    // The tab reaches the statuses by the rows' index: never rows of another count.
    if (c.generation != app.generation || c.en != en || c.lignes.size() != app.etats.size()) {
        c.resume = vue_resume(app.etats, en);
        c.lignes = vue_lignes_bilan(app.etats, app.releves, app.index_comparaison, en);
        c.generation = app.generation;
        c.en = en;
    }
    return c;
}

CacheHausses& hausses_cache(Application& app, bool en) {
    CacheHausses& c = caches_vues(app).hausses;
    // The rows are compared too: cheap beside building them, and right
    // whoever changed them.
    if (c.generation != app.generation || c.en != en || c.hausses != app.hausses) {
        // Starting from an empty cache also drops the tag width, the path width and the row
        // measures, which were taken on the old rows.
        c = CacheHausses{};
        c.lignes = lignes_hausses(app.hausses, app.couverture, en);
        c.hausses = app.hausses;
        c.generation = app.generation;
        c.en = en;
    }
    return c;
}

const std::vector<LigneSousDossier>& sous_dossiers_caches(Application& app, const Noeud& montre,
                                                          const std::string& chemin, bool en) {
    CacheSousDossiers& c = caches_vues(app).sous_dossiers;
    // The address alone could be reused by another node, so the generation and the path are
    // compared as well.
    if (c.generation != app.generation || c.en != en || c.montre != &montre || c.chemin != chemin) {
        c.lignes = lignes_sous_dossiers(montre, chemin, app.couverture, en);
        c.generation = app.generation;
        c.en = en;
        c.montre = &montre;
        c.chemin = chemin;
    }
    return c.lignes;
}

CacheCatalogue& catalogue_cache(Application& app, bool en) {
    CacheCatalogue& c = caches_vues(app).catalogue;
    // Likewise for the catalogue's entries.
    if (c.generation != app.generation || c.en != en || c.perso.size() != app.catalogue.perso.size() ||
        c.base.size() != app.catalogue.base.size()) {
        c = CacheCatalogue{};
        for (const Coupable& k : app.catalogue.perso) c.perso.push_back(vue_ligne_catalogue(k, en));
        for (const Coupable& b : app.catalogue.base) {
            c.base.push_back(vue_ligne_catalogue(b, en));
            // Pushed in the same loop as the row, so liens[i] belongs to base[i].
            c.liens.push_back(liens_base(app.catalogue, b));
        }
        c.generation = app.generation;
        c.en = en;
    }
    return c;
}

const CacheHistorique& historique_cache(Application& app, bool en) {
    CacheHistorique& c = caches_vues(app).historique;
    // The stamp first, so that a point written meanwhile is read next time.
    const EmpreinteFichier points =
        empreinte_fichier(joindre_chemin(trouver_dossier_donnees(), nom_fichier_lecteur("points", app.lecteur)));
    // Worked out before the generation and language are overwritten below, because both rebuilds
    // depend on it. When only the points file changed, the series is made again and the analyses
    // grid is kept.
    const bool releves_changes = c.generation != app.generation || c.en != en;
    if (releves_changes || c.lecteur != app.lecteur || c.points != points) {
        c.serie = serie_courbe(charger_points(app.lecteur), app.releves);
        c.lecteur = app.lecteur;
        c.points = points;
    }
    if (releves_changes) c.analyses = lignes_analyses(app.releves, en);
    c.generation = app.generation;
    c.en = en;
    return c;
}

}  // namespace tolvex
