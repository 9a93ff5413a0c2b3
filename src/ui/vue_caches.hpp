#pragma once
// What the tabs keep from one frame to the next: the rows and texts that
// depend only on the data, rebuilt when the data changed (the application's
// generation, the language, the folder shown, the points file) rather than
// on every frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commun/fichier.hpp"
#include "ui/mesure_lignes.hpp"
#include "ui/application.hpp"
#include "ui/vue_bilan.hpp"
#include "ui/vue_catalogue.hpp"
#include "ui/vue_croissance.hpp"
#include "ui/vue_explorer.hpp"
#include "ui/vue_historique.hpp"

namespace tolvex {

using ui::MesureLignes;

inline constexpr std::uint64_t jamais_construit = UINT64_MAX;

struct CacheBilan {
    std::uint64_t generation = jamais_construit;
    bool en = false;
    VueResume resume;
    std::vector<LigneBilan> lignes;
    // Left to the drawing code: the rows as drawn with the card largeur_carte
    // wide (empty until drawn).
    float largeur_carte = -1;
    MesureLignes mesure;
};

struct CacheHausses {
    std::uint64_t generation = jamais_construit;
    bool en = false;
    std::vector<Hausse> hausses;  // what the rows were made from
    std::vector<LigneHausse> lignes;
    // Left to the drawing code: the widest tag (negative until measured),
    // and the rows as drawn with the path largeur_chemin wide (empty until
    // drawn); both forgotten when the rows are made again.
    float largeur_tag = -1;
    float largeur_chemin = -1;
    MesureLignes mesure;
};

struct CacheSousDossiers {
    std::uint64_t generation = jamais_construit;
    bool en = false;
    const Noeud* montre = nullptr;  // compared only, never read
    std::string chemin;
    std::vector<LigneSousDossier> lignes;
};

struct CacheCatalogue {
    std::uint64_t generation = jamais_construit;
    bool en = false;
    std::vector<LigneCatalogue> perso, base;
    std::vector<LiensBase> liens;  // one per built-in entry
    // Left to the drawing code, which measures with the fonts: the widths
    // of the cells (empty until measured), and the rows as drawn with the
    // name column largeur_nom wide (empty until drawn).
    std::vector<float> largeurs;
    float largeur_nom = -1;
    MesureLignes lignes_perso, lignes_base;
};

struct CacheHistorique {
    std::uint64_t generation = jamais_construit;
    bool en = false;
    std::string lecteur;
    EmpreinteFichier points;
    std::vector<PointCourbe> serie;
    std::vector<LigneAnalyse> analyses;
};

struct CachesVues {
    CacheBilan bilan;
    CacheHausses hausses;
    CacheSousDossiers sous_dossiers;
    CacheCatalogue catalogue;
    CacheHistorique historique;
};

CachesVues& caches_vues(Application& app);

CacheBilan& bilan_cache(Application& app, bool en_anglais);
CacheHausses& hausses_cache(Application& app, bool en_anglais);
// The rows of montre, shown as chemin; the view reads the tree only when
// it builds them, under the caller's lock of the shared results.
const std::vector<LigneSousDossier>& sous_dossiers_caches(Application& app, const Noeud& montre,
                                                          const std::string& chemin, bool en_anglais);
CacheCatalogue& catalogue_cache(Application& app, bool en_anglais);
// The chart series and the analyses grid; the points file is read again
// only when its stamp changed.
const CacheHistorique& historique_cache(Application& app, bool en_anglais);

}  // namespace tolvex
