/*
 * Turns the catalogue into a list of statuses for one drive. evaluer_coupables resolves the path
 * of each entry, measures it in the scanned tree (or on disk for a single file), nets nested finds
 * out of one another through compenser_imbriques, and only then chooses each state, since the
 * state depends on the net size. The other functions read the resulting list: est_chemin_couvert
 * and Couverture tell whether a path touches a status, and coupables_a_nettoyer picks the ones to
 * clean.
 */
#include "analyse/evaluation.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "commun/casse.hpp"
#include "commun/texte.hpp"
#include "donnees/reglages.hpp"
#include "scan/arbre.hpp"
#include "scan/listage.hpp"

namespace tolvex {
namespace {

constexpr double octets_par_go = 1073741824.0;

using Trouve = std::pair<std::string, std::uint64_t>;  // path, size

// Keeps the size of the first listed entry whose name matches without regard to case. The name
// given must already be lower-cased, as only the listed names are converted here.
class ChercheFichier : public RecepteurListage {
public:
    explicit ChercheFichier(std::string nom) : nom_(std::move(nom)) {}
    void recevoir(const EntreeListage& e) override {
        if (!taille && minuscules(e.nom) == nom_) taille = e.taille;
    }
    // Stays empty when nothing matched, which tells a missing file from a file of 0 bytes.
    std::optional<std::uint64_t> taille;

private:
    std::string nom_;
};

// A file is looked up on disk by listing its parent folder.
std::vector<Trouve> chercher_fichier(const std::string& p) {
    std::string_view chemin = p;
    while (chemin.size() > 1 && chemin.back() == '\\') chemin.remove_suffix(1);
    const std::size_t barre = chemin.rfind('\\');
    // A path without a backslash has no parent to list, so it counts as not found.
    if (barre == std::string_view::npos) return {};
    const std::string_view nom = chemin.substr(barre + 1);
    std::string parent(chemin.substr(0, barre));
    if (nom.empty() || parent.empty()) return {};
    if (parent.size() == 2 && parent[1] == ':') parent.push_back('\\');  // C: means the root here
    ChercheFichier cherche(minuscules(nom));
    if (!lister_dossier(natif_a_lister(parent), cherche) || !cherche.taille) return {};
    return {{p, *cherche.taille}};
}

// An entry of type "fichier" is read from disk; the others take their sizes from the tree, and one
// pattern may yield several paths. An empty result means the entry is absent.
std::vector<Trouve> mesurer(const Coupable& c, const Noeud& arbre, const std::string& p) {
    std::vector<Trouve> trouves;
    if (c.type == "fichier") return chercher_fichier(p);
    const auto noeuds = c.type == "rust-target" ? trouver_cibles_rust(arbre, p) : resoudre_motif(arbre, p);
    for (const auto& n : noeuds) trouves.emplace_back(n.chemin, n.noeud->octets);
    return trouves;
}

bool commence_par(std::string_view texte, std::string_view debut) {
    return texte.size() >= debut.size() && texte.compare(0, debut.size(), debut) == 0;
}

// A net size of 0 gives Ok even with a threshold of 0. With a threshold of 2, a net size of 3 GiB
// gives ANettoyer, or GrosInfo when the entry has no action.
Etat etat_final(const EtatCoupable& e) {
    if (e.coupable.type == "fausse-piste") return Etat::FaussePiste;
    const std::uint64_t n = e.taille_nette;
    if (n != 0 && static_cast<double>(n) / octets_par_go >= e.coupable.seuil_go)
        return std::holds_alternative<Aucune>(e.coupable.action) ? Etat::GrosInfo : Etat::ANettoyer;
    return Etat::Ok;
}

}  // namespace

// For a status of 10 holding one of 4 that itself holds one of 1, the outer net size is 10 - 4 = 6
// and the middle one 4 - 1 = 3. The 1 is not taken from the outer status again, because the 4
// already includes it.
void compenser_imbriques(std::vector<EtatCoupable>& etats) {
    // L, the found statuses in list order, and the same sorted by path:
    // the paths below a prefix then form one run of the sorted order.
    struct Trouve {
        std::string chemin;  // lower case
        std::uint64_t taille;
        // Points into etats, whose elements must stay in place during the whole pass; only their
        // fields change.
        const EtatCoupable* etat;
    };
    std::vector<Trouve> trouves;
    for (const auto& e : etats)
        if (e.taille != 0) trouves.push_back({minuscules(e.chemin), e.taille, &e});
    std::vector<std::size_t> tries(trouves.size());
    for (std::size_t i = 0; i < tries.size(); ++i) tries[i] = i;
    std::sort(tries.begin(), tries.end(), [&](std::size_t a, std::size_t b) {
        // Equal paths fall back on list order, which makes the sort order fully determined.
        if (trouves[a].chemin != trouves[b].chemin) return trouves[a].chemin < trouves[b].chemin;
        return a < b;
    });
    // Binary search that relies on tries being sorted by path; it returns the first row not before
    // chemin.
    const auto premier_a_partir = [&](std::string_view chemin) {
        return std::partition_point(tries.begin(), tries.end(),
                                    [&](std::size_t i) { return std::string_view(trouves[i].chemin) < chemin; });
    };
    // The found status at exactly this path other than soi, if any.
    const auto autre_a = [&](std::string_view chemin, const EtatCoupable* soi) {
        for (auto it = premier_a_partir(chemin); it != tries.end() && trouves[*it].chemin == chemin; ++it)
            if (trouves[*it].etat != soi) return true;
        return false;
    };

    std::vector<std::size_t> exterieurs;
    for (auto& e : etats) {
        if (e.taille == 0) continue;
        std::string prefixe = minuscules(e.chemin);
        while (!prefixe.empty() && prefixe.back() == '\\') prefixe.pop_back();
        prefixe.push_back('\\');
        std::string fin = prefixe;
        fin.back() = '\\' + 1;  // every path beginning with prefixe sorts before this
        exterieurs.clear();
        for (auto it = premier_a_partir(prefixe), stop = premier_a_partir(fin); it != stop; ++it) {
            const Trouve& t = trouves[*it];
            if (t.etat == &e) continue;  // strictly below: never the status itself
            // Another status below prefixe holding this one: its path is
            // this path cut before one of its backslashes.
            bool exterieur = true;
            // The search starts after prefixe, so only folders between the two are tried. For e at
            // "c:\a" and t at "c:\a\b\c", the one cut is "c:\a\b"; a found status there means t is
            // not outermost.
            for (std::size_t p = t.chemin.find('\\', prefixe.size()); p != std::string::npos && exterieur;
                 p = t.chemin.find('\\', p + 1))
                if (autre_a(std::string_view(t.chemin).substr(0, p), &e)) exterieur = false;
            if (exterieur) exterieurs.push_back(*it);
        }
        std::sort(exterieurs.begin(), exterieurs.end());  // the order of L
        std::uint64_t somme = 0;
        e.exclus.clear();
        for (std::size_t i : exterieurs) {
            somme += trouves[i].taille;
            e.exclus.push_back(trouves[i].chemin);
        }
        // The sizes are unsigned: without the test, nested sizes adding up to more than the status
        // itself would wrap to a huge net size.
        e.taille_nette = somme > e.taille ? 0 : e.taille - somme;
    }
}

// Entries are taken in catalogue order, and that order matters: a path matched by two entries
// belongs to the first.
std::vector<EtatCoupable> evaluer_coupables(const Catalogue& catalogue, const Noeud& arbre, std::string_view lecteur) {
    std::vector<EtatCoupable> etats;
    std::set<std::string> reclames;
    const std::string lecteur_haut = majuscules(lecteur);
    for (auto& entree : construire_catalogue_effectif(catalogue)) {
        Coupable& c = entree.coupable;
        // Variables first, so a value holding %LECTEUR% is replaced too.
        std::string p = developper_variables(c.chemin);
        remplacer_tout(p, "%LECTEUR%", lecteur);
        // Entries that resolve to another drive are left out altogether, rather than reported as
        // absent.
        if (!commence_par(majuscules(p), lecteur_haut)) continue;
        std::vector<Trouve> gardes;
        for (auto& t : mesurer(c, arbre, p))
            if (reclames.insert(minuscules(t.first)).second) gardes.push_back(std::move(t));
        if (gardes.empty()) {
            // The state is worked out before c is moved into the status, as it reads c.type.
            const Etat etat = c.type == "fausse-piste" ? Etat::FaussePiste : Etat::Absent;
            etats.push_back(EtatCoupable{std::move(c), p, {}, 0, 0, etat});
            continue;
        }
        // The effective catalogue is a copy: its entry goes to the last status.
        for (std::size_t i = 0; i + 1 < gardes.size(); ++i)
            etats.push_back(EtatCoupable{c, std::move(gardes[i].first), {}, gardes[i].second, gardes[i].second, Etat::Ok});
        etats.push_back(EtatCoupable{std::move(c), std::move(gardes.back().first), {}, gardes.back().second,
                                     gardes.back().second, Etat::Ok});
    }
    // Must come before the states are set, because etat_final compares the net size with the
    // threshold. Absent statuses have a size of 0, are skipped there and keep their state.
    compenser_imbriques(etats);
    for (auto& e : etats)
        if (e.etat != Etat::Absent) e.etat = etat_final(e);
    // Sorted by index, then moved once: the statuses are heavy to swap.
    std::vector<std::size_t> ordre(etats.size());
    for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
    // States sort by their numeric value, so ANettoyer comes first and FaussePiste last; within a
    // state the largest net size leads, and ties keep their earlier order.
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
        if (etats[a].etat != etats[b].etat) return etats[a].etat < etats[b].etat;
        return etats[a].taille_nette > etats[b].taille_nette;
    });
    std::vector<EtatCoupable> tries;
    tries.reserve(etats.size());
    for (std::size_t i : ordre) tries.push_back(std::move(etats[i]));
    return tries;
}

// Covers in both directions: with a status at "c:\a\b", both "c:\a\b\c" and "c:\a" are covered,
// but "c:\a\bc" is not. Absent statuses don't count.
bool est_chemin_couvert(const std::vector<EtatCoupable>& etats, std::string_view chemin) {
    const std::string c = minuscules(chemin);
    for (const auto& e : etats) {
        if (e.etat == Etat::Absent) continue;
        const std::string r = minuscules(e.chemin);
        if (r.empty()) continue;
        if (r == c || commence_par(c, r + "\\") || commence_par(r, c + "\\")) return true;
    }
    return false;
}

// Takes copies of the paths, so the index doesn't follow later changes to the list and doesn't
// need it to stay alive.
Couverture::Couverture(const std::vector<EtatCoupable>& etats) {
    for (const auto& e : etats) {
        if (e.etat == Etat::Absent) continue;
        std::string r = minuscules(e.chemin);
        if (!r.empty()) chemins_.push_back(std::move(r));
    }
    std::sort(chemins_.begin(), chemins_.end());
}

// Replaces the walk over all statuses with one binary search per folder level of the path, plus
// one for what lies below it.
bool Couverture::couvre(std::string_view chemin) const {
    const std::string c = minuscules(chemin);
    const auto present = [&](std::string_view r) { return std::binary_search(chemins_.begin(), chemins_.end(), r); };
    if (present(c)) return true;
    // c lies inside r: r is c cut before one of its backslashes.
    for (std::size_t p = c.find('\\'); p != std::string::npos; p = c.find('\\', p + 1))
        if (p > 0 && present(std::string_view(c).substr(0, p))) return true;
    // r lies inside c: the first path from c and a backslash on begins with them.
    const std::string dessous = c + '\\';
    // Sorted order puts every path that begins with dessous right from this position on, so
    // looking at a single element is enough.
    const auto it = std::lower_bound(chemins_.begin(), chemins_.end(), dessous);
    return it != chemins_.end() && commence_par(*it, dessous);
}

// The pointers refer to elements of etats and are valid only while that vector is neither changed
// nor destroyed. The order of the list is kept.
std::vector<const EtatCoupable*> coupables_a_nettoyer(const std::vector<EtatCoupable>& etats) {
    std::vector<const EtatCoupable*> liste;
    for (const auto& e : etats)
        if (e.etat == Etat::ANettoyer) liste.push_back(&e);
    return liste;
}

}  // namespace tolvex
