#include "ui/vue_explorer.hpp"

#include <algorithm>

#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "format/format.hpp"
#include "scan/arbre.hpp"
#include "ui/traduire.hpp"

namespace tolvex {

const Noeud& noeud_montre(const Noeud& arbre, std::string_view racine) {
    const Noeud* n = trouver_noeud(arbre, racine);
    return n ? *n : arbre;
}

std::string chemin_affiche(const Noeud& arbre, const Noeud& montre, std::string_view racine,
                           std::string_view lecteur) {
    if (&montre == &arbre) return std::string(lecteur) + "\\";
    return std::string(racine);
}

std::vector<MorceauFil> fil_ariane(std::string_view chemin) {
    std::vector<MorceauFil> morceaux;
    std::string cumul;
    while (!chemin.empty()) {
        const std::size_t barre = chemin.find('\\');
        const std::string_view piece = chemin.substr(0, barre);
        if (!piece.empty()) {
            cumul = morceaux.empty() ? std::string(piece) + "\\" : joindre_chemin(cumul, piece);
            morceaux.push_back({std::string(piece), cumul});
        }
        if (barre == std::string_view::npos) break;
        chemin.remove_prefix(barre + 1);
    }
    return morceaux;
}

std::string resume_dossier(const Noeud& noeud, bool en) {
    return traduire(en, "   {} · {} files", "   {} · {} fichiers", formater_taille(noeud.octets, en),
                    separer_milliers(noeud.fichiers, en));
}

std::vector<LigneSousDossier> lignes_sous_dossiers(const Noeud& montre, std::string_view chemin,
                                                   const Couverture& connus, bool en) {
    std::vector<LigneSousDossier> lignes;
    std::uint64_t reference = montre.enfants.empty() ? 0 : montre.enfants.front().octets;
    if (reference == 0) reference = 1;  // empty bars, no division by zero
    const std::size_t n = std::min(montre.enfants.size(), max_sous_dossiers);
    lignes.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Noeud& s = montre.enfants[i];
        LigneSousDossier l;
        l.chemin = joindre_chemin(chemin, s.nom);
        l.nom = s.illisible ? traduire(en, "{} (unreadable)", "{} (illisible)", s.nom) : s.nom;
        l.entrer = !s.enfants.empty();
        l.barre = largeur_barre_dossier * static_cast<float>(s.octets) / static_cast<float>(reference);
        l.taille = formater_taille(s.octets, en);
        l.fichiers = traduire(en, "{} files", "{} fichiers", separer_milliers(s.fichiers, en));
        if (connus.couvre(l.chemin))
            l.action = ActionSousDossier::Connu;
        else if (s.octets >= taille_min_ajout)
            l.action = ActionSousDossier::Ajouter;
        l.octets = s.octets;
        lignes.push_back(std::move(l));
    }
    return lignes;
}

std::string prefixe_gros_fichiers(std::string_view chemin) {
    std::string prefixe = minuscules(chemin);
    if (prefixe.empty() || prefixe.back() != '\\') prefixe.push_back('\\');
    return prefixe;
}

std::vector<LigneGrosFichier> lignes_gros_fichiers(const std::vector<GrosFichier>& gros, std::string_view chemin,
                                                   bool en) {
    std::vector<LigneGrosFichier> lignes;
    for (const GrosFichier* f : gros_fichiers_sous(gros, prefixe_gros_fichiers(chemin), max_gros_fichiers))
        lignes.push_back({f->chemin, formater_taille(f->taille, en)});
    return lignes;
}

TextesExplorateur textes_explorateur(bool en) {
    if (en)
        return {"No subfolders.", "Large files (256 MB and more)", "Open this folder in Windows Explorer", "known",
                "Add to catalog"};
    return {"Aucun sous-dossier.", "Gros fichiers (256 Mo et plus)", "Ouvrir ce dossier dans l'Explorateur Windows",
            "connu", "Ajouter au catalogue"};
}

}  // namespace tolvex
