#include "analyse/evaluation.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "commun/casse.hpp"
#include "donnees/reglages.hpp"
#include "scan/arbre.hpp"
#include "scan/listage.hpp"

namespace tolvex {
namespace {

constexpr double octets_par_go = 1073741824.0;

using Trouve = std::pair<std::string, std::uint64_t>;  // path, size

std::string remplacer_tout(std::string texte, std::string_view motif, std::string_view par) {
    std::size_t pos = 0;
    while ((pos = texte.find(motif, pos)) != std::string::npos) {
        texte.replace(pos, motif.size(), par);
        pos += par.size();
    }
    return texte;
}

class ChercheFichier : public RecepteurListage {
public:
    explicit ChercheFichier(std::string nom) : nom_(std::move(nom)) {}
    void recevoir(const EntreeListage& e) override {
        if (!taille && minuscules(e.nom) == nom_) taille = e.taille;
    }
    std::optional<std::uint64_t> taille;

private:
    std::string nom_;
};

// A file is looked up on disk by listing its parent folder.
std::vector<Trouve> chercher_fichier(const std::string& p) {
    std::string_view chemin = p;
    while (chemin.size() > 1 && chemin.back() == '\\') chemin.remove_suffix(1);
    const std::size_t barre = chemin.rfind('\\');
    if (barre == std::string_view::npos) return {};
    const std::string_view nom = chemin.substr(barre + 1);
    std::string parent(chemin.substr(0, barre));
    if (nom.empty() || parent.empty()) return {};
    if (parent.size() == 2 && parent[1] == ':') parent.push_back('\\');  // C: means the root here
    ChercheFichier cherche(minuscules(nom));
    if (!lister_dossier(natif_a_lister(parent), cherche) || !cherche.taille) return {};
    return {{p, *cherche.taille}};
}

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

void compenser_imbriques(std::vector<EtatCoupable>& etats) {
    std::vector<std::pair<std::string, std::uint64_t>> trouves;  // L, in list order
    for (const auto& e : etats)
        if (e.taille != 0) trouves.emplace_back(minuscules(e.chemin), e.taille);
    for (auto& e : etats) {
        if (e.taille == 0) continue;
        std::string prefixe = minuscules(e.chemin);
        while (!prefixe.empty() && prefixe.back() == '\\') prefixe.pop_back();
        prefixe.push_back('\\');
        std::vector<std::size_t> dessous;
        for (std::size_t i = 0; i < trouves.size(); ++i)
            if (commence_par(trouves[i].first, prefixe)) dessous.push_back(i);
        std::uint64_t somme = 0;
        e.exclus.clear();
        for (std::size_t i : dessous) {
            const bool exterieur = std::none_of(dessous.begin(), dessous.end(), [&](std::size_t j) {
                return j != i && commence_par(trouves[i].first, trouves[j].first + "\\");
            });
            if (!exterieur) continue;
            somme += trouves[i].second;
            e.exclus.push_back(trouves[i].first);
        }
        e.taille_nette = somme > e.taille ? 0 : e.taille - somme;
    }
}

Etat etat_final(const EtatCoupable& e) {
    if (e.coupable.type == "fausse-piste") return Etat::FaussePiste;
    const std::uint64_t n = e.taille_nette;
    if (n != 0 && static_cast<double>(n) / octets_par_go >= e.coupable.seuil_go)
        return std::holds_alternative<Aucune>(e.coupable.action) ? Etat::GrosInfo : Etat::ANettoyer;
    return Etat::Ok;
}

}  // namespace

std::vector<EtatCoupable> evaluer_coupables(const Catalogue& catalogue, const Noeud& arbre, std::string_view lecteur) {
    std::vector<EtatCoupable> etats;
    std::set<std::string> reclames;
    const std::string lecteur_haut = majuscules(lecteur);
    for (const auto& entree : construire_catalogue_effectif(catalogue)) {
        const Coupable& c = entree.coupable;
        // Variables first, so a value holding %LECTEUR% is replaced too.
        const std::string p = remplacer_tout(developper_variables(c.chemin), "%LECTEUR%", lecteur);
        if (!commence_par(majuscules(p), lecteur_haut)) continue;
        std::vector<Trouve> gardes;
        for (auto& t : mesurer(c, arbre, p))
            if (reclames.insert(minuscules(t.first)).second) gardes.push_back(std::move(t));
        if (gardes.empty()) {
            etats.push_back(EtatCoupable{c, p, {}, 0, 0, c.type == "fausse-piste" ? Etat::FaussePiste : Etat::Absent});
            continue;
        }
        for (auto& [chemin, taille] : gardes) etats.push_back(EtatCoupable{c, std::move(chemin), {}, taille, taille, Etat::Ok});
    }
    compenser_imbriques(etats);
    for (auto& e : etats)
        if (e.etat != Etat::Absent) e.etat = etat_final(e);
    std::stable_sort(etats.begin(), etats.end(), [](const EtatCoupable& a, const EtatCoupable& b) {
        if (a.etat != b.etat) return a.etat < b.etat;
        return a.taille_nette > b.taille_nette;
    });
    return etats;
}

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

std::vector<const EtatCoupable*> coupables_a_nettoyer(const std::vector<EtatCoupable>& etats) {
    std::vector<const EtatCoupable*> liste;
    for (const auto& e : etats)
        if (e.etat == Etat::ANettoyer) liste.push_back(&e);
    return liste;
}

}  // namespace tolvex
