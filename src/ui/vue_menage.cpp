/*
 * Turns a pending clean-up plan into the texts of the confirmation dialog, in English or French.
 * vue_dialogue_menage fills one value object from the plan and its action, and the lines that only
 * some plans need stay unset. Nothing is kept between calls, and no clean-up is started here.
 */
#include "ui/vue_menage.hpp"

#include <fmt/format.h>

#include "ui/traduire.hpp"

#include "format/format.hpp"
#include "menage/executeurs.hpp"

namespace tolvex {

std::string titre_dialogue_menage(bool en_anglais) {
    return en_anglais ? "Confirm cleanup" : "Confirmer le nettoyage";
}

// Decides by the type the variant holds, without looking at the program or script itself. A new
// kind of action therefore counts as ordinary, and gets no warning, until it is added here.
bool est_action_avancee(const Action& action) {
    return std::holds_alternative<Programme>(action) || std::holds_alternative<Powershell>(action);
}

VueDialogueMenage vue_dialogue_menage(const PlanMenage& plan, bool en_anglais) {
    VueDialogueMenage v;
    v.titre = titre_dialogue_menage(en_anglais);
    v.nom = plan.nom;
    v.taille = traduire(en_anglais, "{} in", "{} dans", formater_taille(plan.taille, en_anglais));
    v.chemin = plan.chemin;
    // An empty note leaves the optional unset, which tells "no note" apart from a blank line to
    // draw.
    if (!plan.note.empty()) v.note = plan.note;
    v.entete = en_anglais ? "WHAT WILL HAPPEN" : "CE QUI SERA FAIT";
    v.description = decrire_action(plan.action, plan.chemin, en_anglais);
    // Only a Supprimer action shows exclusions: for another kind both the heading and the list
    // stay empty, even when the plan carries sub-paths.
    if (!plan.exclus.empty() && std::holds_alternative<Supprimer>(plan.action)) {
        v.entete_exclus = en_anglais ? "Excluded, tracked separately in the catalog:"
                                     : "Exclus, car suivis à part dans le catalogue :";
        v.exclus = plan.exclus;
    }
    if (est_action_avancee(plan.action))
        v.avertissement = en_anglais ? "Advanced action: it runs the program or script written in the catalog. "
                                       "Check it before running."
                                     : "Action avancée : elle exécute le programme ou le script écrit dans le "
                                       "catalogue. Vérifiez-le avant de lancer.";
    v.case_point = en_anglais ? "Create a Windows restore point first"
                              : "Créer d'abord un point de restauration Windows";
    v.explication =
        en_anglais ? "Protects system files and the registry (useful for WinSxS, DISM, C:\\Windows), not caches or "
                     "personal files. Windows creates at most one every 24 h: a recent one is then kept. If no "
                     "restore point can be made, the cleanup does not run."
                   : "Protège les fichiers système et le registre (utile pour WinSxS, DISM, C:\\Windows), pas les "
                     "caches ni les fichiers personnels. Windows n'en crée qu'un par 24 h : un point récent est alors "
                     "gardé. Sans point possible, le nettoyage n'est pas lancé.";
    v.lancer = en_anglais ? "Run cleanup" : "Lancer le nettoyage";
    v.annuler = en_anglais ? "Cancel" : "Annuler";
    return v;
}

}  // namespace tolvex
