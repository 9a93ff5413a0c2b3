/*
 * Turns the measured state of the culprits into texts, tags and flags ready to be shown, without
 * drawing anything. vue_lignes_bilan makes one line per state through vue_ligne_bilan, while
 * vue_resume condenses the same states into one tag and one sentence. construire_plan takes a
 * single state and gathers what a cleaning needs. The functions keep no state: the language comes
 * in as en_anglais, and names and notes go through the same two helpers, so a line and its plan
 * agree.
 */
#include "ui/vue_bilan.hpp"

#include <cstdint>

#include <fmt/format.h>

#include "ui/traduire.hpp"

#include "commun/casse.hpp"
#include "format/format.hpp"

namespace tolvex {

std::string nom_affiche(const Coupable& c, bool en_anglais) {
    // Falls back to c.nom when there is no English name, so a partly translated catalog still
    // shows something.
    return en_anglais && !c.nom_en.empty() ? c.nom_en : c.nom;
}

std::string note_affichee(const Coupable& c, bool en_anglais) {
    return en_anglais && !c.note_en.empty() ? c.note_en : c.note;
}

Pastille pastille_etat(Etat etat, bool en_anglais) {
    switch (etat) {
        case Etat::ANettoyer: return {en_anglais ? "to clean" : "à nettoyer", theme::fond_danger, theme::danger};
        case Etat::GrosInfo: return {en_anglais ? "large (info)" : "gros (info)", theme::fond_ambre, theme::ambre};
        case Etat::Ok: return {"ok", theme::fond_vert, theme::vert};
        case Etat::Absent: return {"absent", theme::neutre, theme::encre_secondaire};
        // Leaves the switch for the return below, which also covers a value outside the
        // enumeration. Having no default lets compilers warn when a new Etat is not handled.
        case Etat::FaussePiste: break;
    }
    return {en_anglais ? "false lead" : "fausse piste", theme::neutre, theme::encre_secondaire};
}

VueResume vue_resume(const std::vector<EtatCoupable>& etats, bool en_anglais) {
    std::size_t nombre = 0;
    std::uint64_t somme = 0;
    for (const EtatCoupable& e : etats) {
        if (e.etat != Etat::ANettoyer) continue;
        ++nombre;
        // Adds net sizes so that nested culprits are not counted twice: a folder of 10 GB holding
        // 4 GB tracked by another culprit adds 6, and the other adds its own 4 if it is to be
        // cleaned too, 10 in all and not 14.
        somme += e.taille_nette;
    }
    if (nombre == 0)
        return {{en_anglais ? "NOTHING TO DO" : "RIEN À FAIRE", theme::fond_vert, theme::vert},
                en_anglais ? "No known culprit is above its threshold." : "Aucun coupable connu ne dépasse son seuil."};
    return {{traduire(en_anglais, "{} TO CLEAN", "{} À NETTOYER", nombre), theme::fond_danger, theme::danger},
            traduire(en_anglais, "about {} can be freed with the catalog actions.", "environ {} récupérables avec les commandes du catalogue.",
                        formater_taille(somme, en_anglais))};
}

std::vector<std::string> entetes_bilan(bool en_anglais) {
    return {en_anglais ? "Culprit" : "Coupable", en_anglais ? "Size" : "Taille", en_anglais ? "Change" : "Écart",
            en_anglais ? "Threshold" : "Seuil",   en_anglais ? "Status" : "État", ""};
}

LigneBilan vue_ligne_bilan(const EtatCoupable& e, const std::vector<Releve>& releves, std::size_t index,
                           bool en_anglais) {
    LigneBilan l;
    l.nom = nom_affiche(e.coupable, en_anglais);
    l.chemin = e.chemin;
    l.note = note_affichee(e.coupable, en_anglais);
    // The net size is shown only when part of the folder is tracked elsewhere: for 10 GB with 6
    // net, the cell says 6 and the hover text 10 and 4. The strict test also keeps the unsigned
    // subtraction below from wrapping.
    if (e.taille_nette < e.taille) {
        l.net = true;
        l.taille = formater_taille(e.taille_nette, en_anglais);
        l.bulle_taille = traduire(en_anglais, "Whole folder: {}, of which {} is tracked separately by other culprits", "Dossier entier : {}, dont {} suivis à part par d'autres coupables",
                                     formater_taille(e.taille, en_anglais),
                                     formater_taille(e.taille - e.taille_nette, en_anglais));
    } else {
        l.taille = e.etat == Etat::Absent ? "-" : formater_taille(e.taille, en_anglais);
    }
    // An absent Rust-target family holds its search folder, not a target:
    // the reading's size there is the whole folder, no earlier state of it.
    const bool sans_cible = e.etat == Etat::Absent && e.coupable.type == "rust-target";
    // A change needs at least two readings and a valid index. Otherwise, or when the chosen
    // reading lacks this path, l.ecart keeps its initial value. The comparison uses the whole
    // size, not the net one.
    if (!sans_cible && releves.size() >= 2 && index < releves.size()) {
        const auto& tailles = releves[index].tailles;
        if (const auto it = tailles.find(e.chemin); it != tailles.end())
            l.ecart = formater_ecart(static_cast<std::int64_t>(e.taille) - static_cast<std::int64_t>(it->second),
                                     en_anglais);
    }
    l.seuil = e.coupable.type == "fausse-piste" ? "-" : formater_go(e.coupable.seuil_go, en_anglais);
    l.etat = pastille_etat(e.etat, en_anglais);
    // Cleaning is offered even below the threshold, as long as there is an action and something to
    // remove; the next line singles out the culprits that are to be cleaned.
    l.nettoyer = !std::holds_alternative<Aucune>(e.coupable.action) && e.taille != 0 && e.etat != Etat::FaussePiste;
    l.nettoyer_principal = e.etat == Etat::ANettoyer;
    // A file has no content to explore, nor does an absent culprit.
    l.explorer = e.etat != Etat::Absent && e.coupable.type != "fichier";
    return l;
}

std::vector<LigneBilan> vue_lignes_bilan(const std::vector<EtatCoupable>& etats, const std::vector<Releve>& releves,
                                         std::size_t index, bool en_anglais) {
    std::vector<LigneBilan> lignes;
    lignes.reserve(etats.size());
    // Keeps the order of etats, so line i describes etats[i].
    for (const EtatCoupable& e : etats) lignes.push_back(vue_ligne_bilan(e, releves, index, en_anglais));
    return lignes;
}

std::string texte_bouton_nettoyer(bool en_anglais) { return en_anglais ? "Clean up…" : "Nettoyer…"; }

bool cocher_point_restauration(std::string_view chemin, const Action& action) {
    // These two actions ask for a restore point whatever the path.
    if (std::holds_alternative<Dism>(action) || std::holds_alternative<CacheLivraison>(action)) return true;
    // The path is put in lower case first, so C:\Windows\Temp matches. It is a plain prefix test
    // on drive C: C:\Windows.old matches too, D:\Windows does not.
    return minuscules(chemin).starts_with("c:\\windows");
}

PlanMenage construire_plan(const EtatCoupable& e, bool en_anglais) {
    PlanMenage plan;
    plan.nom = nom_affiche(e.coupable, en_anglais);
    plan.chemin = e.chemin;
    plan.exclus = e.exclus;
    plan.note = note_affichee(e.coupable, en_anglais);
    plan.action = e.coupable.action;
    // The net size, the same figure that vue_resume adds up; the parts left out travel in
    // plan.exclus.
    plan.taille = e.taille_nette;
    plan.point_restauration = cocher_point_restauration(e.chemin, e.coupable.action);
    return plan;
}

}  // namespace tolvex
