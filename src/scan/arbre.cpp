/*
 * Answers questions about a finished in-memory tree of folder sizes and grafts a re-walked folder
 * into it. Paths and patterns are first cut into components below the root by decouper_chemin,
 * then followed one level of children at a time, names compared ignoring case. Lookups return
 * pointers into the tree, which remplacer_sous_arbre can invalidate, since it overwrites a node
 * and re-sorts the children of its ancestors. The last two functions work on the flat list of big
 * files instead.
 */
#include "scan/arbre.hpp"

#include <algorithm>
#include <unordered_set>

#include "commun/casse.hpp"

namespace tolvex {
namespace {

bool ascii_seul(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string_view sans_barres_finales(std::string_view s) {
    while (!s.empty() && s.back() == '\\') s.remove_suffix(1);
    return s;
}

bool est_suite_utf8(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool meme_nom(std::string_view a, std::string_view b) {
    if (egal_ascii_sans_casse(a, b)) return true;
    // Pure ASCII names that differ already in ASCII differ in Unicode too.
    if (ascii_seul(a) && ascii_seul(b)) return false;
    return minuscules(a) == minuscules(b);
}

std::optional<std::vector<std::string_view>> decouper_chemin(std::string_view racine, std::string_view chemin) {
    const std::string_view r = sans_barres_finales(racine);
    if (chemin.size() < r.size()) return std::nullopt;
    // A cut inside a multi-byte character cannot be the end of the root's name, and would hand
    // half a character to the comparison.
    if (chemin.size() > r.size() && est_suite_utf8(chemin[r.size()])) return std::nullopt;
    if (!meme_nom(chemin.substr(0, r.size()), r)) return std::nullopt;
    std::string_view reste = chemin.substr(r.size());
    // C:\Users must not take C:\UsersX as one of its sub-paths.
    if (!r.empty() && !reste.empty() && reste.front() != '\\') return std::nullopt;

    std::vector<std::string_view> composants;
    while (!reste.empty()) {
        const std::size_t barre = reste.find('\\');
        const std::string_view piece = reste.substr(0, barre);
        if (!piece.empty()) composants.push_back(piece);
        // Must come before the removal: npos + 1 wraps to 0, so nothing would be removed and the
        // loop would never end.
        if (barre == std::string_view::npos) break;
        reste.remove_prefix(barre + 1);
    }
    return composants;
}

const Noeud* trouver_noeud(const Noeud& arbre, std::string_view chemin) {
    const auto composants = decouper_chemin(arbre.nom, chemin);
    if (!composants) return nullptr;
    const Noeud* n = &arbre;
    for (std::string_view c : *composants) {
        const auto it = std::find_if(n->enfants.begin(), n->enfants.end(),
                                     [&](const Noeud& e) { return meme_nom(e.nom, c); });
        if (it == n->enfants.end()) return nullptr;
        n = &*it;
    }
    return n;
}

// The pattern is cut at its stars: the first part must open the name, the last must close it, and
// those between must appear in order. For a*b*b against ab, the a leaves p at 1, the middle b is
// found at 1 and moves p to 2, and the last b finds no character left: no match.
bool comparer_motif(std::string_view motif_brut, std::string_view nom_brut) {
    // Folded alike: lower-casing each on its own gives a final sigma by its
    // neighbours, which a star is not.
    const std::string motif = replier_casse(motif_brut);
    const std::string nom = replier_casse(nom_brut);

    std::vector<std::string_view> parties;
    std::string_view reste = motif;
    for (;;) {
        const std::size_t etoile = reste.find('*');
        parties.push_back(reste.substr(0, etoile));
        if (etoile == std::string_view::npos) break;
        reste.remove_prefix(etoile + 1);
    }
    if (parties.size() == 1) return motif == nom;

    const std::string_view n = nom;
    std::size_t p = 0;
    for (std::size_t i = 0; i < parties.size(); ++i) {
        const std::string_view partie = parties[i];
        // A star at either end, or two in a row, leaves an empty part, which asks nothing of the
        // name.
        if (partie.empty()) continue;
        if (i == 0) {
            if (!n.starts_with(partie)) return false;
            p = partie.size();
        } else if (i + 1 == parties.size()) {
            // The suffix may not reuse what a prefix or middle part took.
            if (n.size() - p < partie.size() || !n.ends_with(partie)) return false;
        } else {
            // Taking the leftmost match leaves the most text for the later parts, so no other
            // position need be tried.
            const std::size_t trouve = n.find(partie, p);
            if (trouve == std::string_view::npos) return false;
            p = trouve + partie.size();
        }
    }
    return true;
}

// Goes level by level: courant holds the matches of the components read so far. It starts at C:
// without its backslash, so that each level can add one before the child's name.
std::vector<CheminNoeud> resoudre_motif(const Noeud& arbre, std::string_view motif) {
    const auto composants = decouper_chemin(arbre.nom, motif);
    if (!composants) return {};
    std::vector<CheminNoeud> courant{{std::string(sans_barres_finales(arbre.nom)), &arbre}};
    for (std::string_view c : *composants) {
        // A component without a star is a name: compared without lower-casing
        // both texts for every child, which gives the same answer.
        const bool joker = c.find('*') != std::string_view::npos;
        std::vector<CheminNoeud> suivant;
        for (const CheminNoeud& cn : courant) {
            for (const Noeud& e : cn.noeud->enfants) {
                if (joker ? comparer_motif(c, e.nom) : meme_nom(e.nom, c))
                    suivant.push_back({cn.chemin + '\\' + e.nom, &e});
            }
        }
        courant = std::move(suivant);
        if (courant.empty()) break;
    }
    return courant;
}

namespace {

// budget counts the levels that may still be entered below the children of noeud: from 4, the
// fifth level is tested with budget 0 and not entered. A target folder without the tag is entered
// like any other.
void chercher_cibles(const Noeud& noeud, const std::string& chemin, unsigned budget, std::vector<CheminNoeud>& sortie) {
    for (const Noeud& e : noeud.enfants) {
        std::string chemin_enfant = chemin + '\\' + e.nom;
        if (e.cachedir && e.nom.size() == 6 && egal_ascii_sans_casse(e.nom, "target")) {
            sortie.push_back({std::move(chemin_enfant), &e});
        } else if (budget > 0) {
            chercher_cibles(e, chemin_enfant, budget - 1, sortie);
        }
    }
}

}  // namespace

std::vector<CheminNoeud> trouver_cibles_rust(const Noeud& arbre, std::string_view chemin) {
    const Noeud* n = trouver_noeud(arbre, chemin);
    if (!n) return {};
    std::vector<CheminNoeud> sortie;
    chercher_cibles(*n, std::string(sans_barres_finales(chemin)), 4, sortie);
    return sortie;
}

void lister_tailles(const Noeud& noeud, const std::string& chemin, unsigned profondeur, std::uint64_t taille_min,
                    std::map<std::string, std::uint64_t>& table) {
    table.insert_or_assign(chemin, noeud.octets);
    if (profondeur == 0) return;
    for (const Noeud& e : noeud.enfants) {
        // A folder's size includes all that lies below it, so nothing under a skipped one could
        // reach taille_min.
        if (e.octets < taille_min) continue;
        std::string chemin_enfant = chemin;
        if (chemin_enfant.empty() || chemin_enfant.back() != '\\') chemin_enfant.push_back('\\');
        chemin_enfant += e.nom;
        lister_tailles(e, chemin_enfant, profondeur - 1, taille_min, table);
    }
}

namespace {

struct Ecarts {
    std::int64_t octets;
    std::int64_t fichiers;
    std::int64_t dossiers;
};

// The sum wraps modulo 2^64 and is read back as signed: 100 with -30 gives 70, while 20 with -30
// gives -10, held at 0 rather than turned into a huge unsigned count.
std::uint64_t appliquer(std::uint64_t valeur, std::int64_t ecart) {
    const auto somme = static_cast<std::int64_t>(valeur + static_cast<std::uint64_t>(ecart));
    return somme > 0 ? static_cast<std::uint64_t>(somme) : 0;
}

std::int64_t ecart(std::uint64_t nouveau, std::uint64_t ancien) { return static_cast<std::int64_t>(nouveau - ancien); }

// The walker's order, so that a grafted tree reads as a fresh walk would.
void trier_enfants(Noeud& n) { std::stable_sort(n.enfants.begin(), n.enfants.end(), ordre_enfants); }

}  // namespace

bool remplacer_sous_arbre(Noeud& arbre, std::string_view chemin, Noeud nouveau) {
    const auto composants = decouper_chemin(arbre.nom, chemin);
    if (!composants || composants->empty()) return false;

    // The ancestors of the replaced node, root first.
    std::vector<Noeud*> ancetres;
    Noeud* n = &arbre;
    for (std::string_view c : *composants) {
        const auto it = std::find_if(n->enfants.begin(), n->enfants.end(),
                                     [&](const Noeud& e) { return meme_nom(e.nom, c); });
        if (it == n->enfants.end()) return false;
        ancetres.push_back(n);
        n = &*it;
    }

    // Taken before the moves below, while n still holds the old totals.
    const Ecarts d{ecart(nouveau.octets, n->octets), ecart(nouveau.fichiers, n->fichiers),
                   ecart(nouveau.dossiers, n->dossiers)};
    nouveau.nom = std::move(n->nom);
    *n = std::move(nouveau);

    // Deepest ancestor first: sorting moves the nodes inside enfants, so sorting a higher one
    // first could leave the pointer to the one under it on a sibling.
    for (auto it = ancetres.rbegin(); it != ancetres.rend(); ++it) {
        Noeud& a = **it;
        a.octets = appliquer(a.octets, d.octets);
        a.fichiers = appliquer(a.fichiers, d.fichiers);
        a.dossiers = appliquer(a.dossiers, d.dossiers);
        trier_enfants(a);
    }
    return true;
}

void retirer_gros_fichiers_disparus(std::vector<GrosFichier>& liste, std::string_view dossier,
                                    const std::vector<GrosFichier>& trouves) {
    std::unordered_set<std::string> encore;
    for (const GrosFichier& g : trouves) encore.insert(minuscules(g.chemin));
    std::erase_if(liste, [&](const GrosFichier& g) {
        const auto composants = decouper_chemin(dossier, g.chemin);
        // A path equal to dossier itself has no components and stays in the list.
        return composants && !composants->empty() && !encore.contains(minuscules(g.chemin));
    });
}

std::vector<const GrosFichier*> gros_fichiers_sous(const std::vector<GrosFichier>& gros_fichiers,
                                                   std::string_view prefixe, std::size_t limite) {
    std::vector<const GrosFichier*> sortie;
    // Tested here because the size is compared only after an entry is added, and would then never
    // equal 0.
    if (limite == 0) return sortie;
    for (const GrosFichier& g : gros_fichiers) {
        if (!minuscules(g.chemin).starts_with(prefixe)) continue;
        sortie.push_back(&g);
        if (sortie.size() == limite) break;
    }
    return sortie;
}

}  // namespace tolvex
