/*
 * Prepares the catalogue tab's cells and texts, and carries out what the user clicked there. The
 * type and action tables supply the labels for the rows. Clicks gathered during a frame reach
 * executer_demandes, which may change the application's catalogue and save it. A save first deals
 * with a list that replaced an unreadable file: it reads the file again, merges the user's changes
 * into it, and writes only if that succeeded. The outcome goes to the application's message, and
 * the data is refreshed either way.
 */
#include "ui/vue_catalogue.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "format/format.hpp"
#include "ui/traduire.hpp"
#include "ui/vue_bilan.hpp"
#include "ui/vue_editeur.hpp"

namespace tolvex {

// The first row doubles as the fallback of libelle_type, so it has to stay "dossier".
const std::vector<TypeCatalogue> types_coupable = {
    {"dossier", "Dossier", "Folder"},
    {"fichier", "Fichier", "File"},
    {"rust-target", "Dossiers target Rust", "Rust target folders"},
    {"fausse-piste", "Fausse piste", "False lead"},
};

// Rows are picked by the variant's index, without a search or a bounds check. A new Action
// alternative needs its row at the same position, or keys and labels shift and the last index
// reads past the end.
const std::vector<TypeCatalogue> types_action = {
    {"aucune", "Aucune (information)", "None (information)"},
    {"supprimer", "Supprimer des fichiers", "Delete files"},
    {"corbeille", "Vider la Corbeille", "Empty the Recycle Bin"},
    {"dism", "Nettoyage DISM (WinSxS)", "DISM cleanup (WinSxS)"},
    {"cargo-clean", "cargo clean", "cargo clean"},
    {"cache-livraison", "Cache d'optimisation de livraison", "Delivery Optimization cache"},
    {"programme", "Programme (avancé)", "Program (advanced)"},
    {"powershell", "Script PowerShell (avancé)", "PowerShell script (advanced)"},
};

std::string libelle_type(std::string_view type, bool en_anglais) {
    for (const TypeCatalogue& t : types_coupable)
        if (type == t.cle) return t.libelle(en_anglais);
    return types_coupable.front().libelle(en_anglais);
}

// The view points at a string literal of the table, so it remains valid after the action is gone.
std::string_view cle_action(const Action& action) {
    // The table follows the variant order.
    return types_action[action.index()].cle;
}

std::string libelle_action(const Action& action, bool en_anglais) {
    return types_action[action.index()].libelle(en_anglais);
}

LigneCatalogue vue_ligne_catalogue(const Coupable& c, bool en_anglais) {
    // Programs and PowerShell scripts are the two actions marked as advanced in the table; they
    // get the amber text.
    const bool avancee = std::holds_alternative<Programme>(c.action) || std::holds_alternative<Powershell>(c.action);
    return {
        nom_affiche(c, en_anglais),
        c.chemin,
        note_affichee(c, en_anglais),
        libelle_type(c.type, en_anglais),
        c.type == "fausse-piste" ? "-" : formater_go(c.seuil_go, en_anglais),
        libelle_action(c.action, en_anglais),
        avancee ? theme::ambre : theme::encre_secondaire,
    };
}

std::vector<std::string> entetes_catalogue(bool en_anglais) {
    return {en_anglais ? "Culprit" : "Coupable", "Type", en_anglais ? "Threshold" : "Seuil",
            en_anglais ? "Cleanup" : "Nettoyage", ""};
}

LiensBase liens_base(const Catalogue& catalogue, const Coupable& base) {
    // Customized wins over hidden: an entry that is both reports only the first, and its row then
    // offers no link.
    if (est_perso(catalogue, base)) return {true, false};
    return {false, est_masque(catalogue, base)};
}

TextesCatalogue textes_catalogue(bool en) {
    TextesCatalogue t;
    t.titre_perso = en ? "Your culprits" : "Vos coupables";
    t.ajouter = en ? "Add a culprit" : "Ajouter un coupable";
    t.note_perso = en ? "Your discoveries, kept in %APPDATA%\\Tolvex\\catalogue.json. A custom culprit overrides the "
                        "base catalog entry at the same path."
                      : "Vos découvertes, gardées dans %APPDATA%\\Tolvex\\catalogue.json. Un coupable perso prend le pas "
                        "sur celui du catalogue de base au même chemin.";
    t.vide = en ? "None yet. Use \"Add to catalog\" from \"What grew\" or the Explorer, or \"Customize\" a base culprit."
                : "Aucun pour l'instant. « Ajouter au catalogue » depuis « Ce qui a grossi » ou l'Explorer, ou "
                  "« Personnaliser » un coupable de base.";
    t.titre_base = en ? "Base catalog" : "Catalogue de base";
    t.note_base = en ? "Shipped with the application. Hide what does not concern you, or customize an entry (threshold, "
                       "action): it then moves to your culprits."
                     : "Fourni avec l'application. Masquez ce qui ne vous concerne pas, ou personnalisez une entrée "
                       "(seuil, action) : elle passe alors dans vos coupables.";
    t.personnalise = en ? "customized" : "personnalisé";
    t.masque = en ? "hidden" : "masqué";
    t.reactiver = en ? "Show again" : "Réactiver";
    t.masquer = en ? "Hide" : "Masquer";
    t.personnaliser = en ? "Customize" : "Personnaliser";
    t.modifier = en ? "Edit" : "Modifier";
    t.retirer = en ? "Remove" : "Retirer";
    t.bulle_retirer = en ? "Removes the entry from the catalog, does not touch the disk"
                         : "Retire la fiche du catalogue, ne touche pas au disque";
    return t;
}

// The two requests holding a position in the user's list come before the mask, because saving can
// replace that list and the positions would then point at other entries.
void executer_demandes(Application& app, DemandesCatalogue d) {
    if (d.modification) modifier_coupable(app, *d.modification);
    // Nothing is removed here: the position is only noted in app.retrait.
    if (d.retrait) app.retrait = *d.retrait;
    if (d.masque) {
        basculer_masque(app.catalogue, *d.masque);
        sauvegarder_catalogue(app);
    }
    if (d.personnalisation) personnaliser_coupable(app, *d.personnalisation);
}

std::string texte_sauvegarde(bool ok, const std::string& erreur, bool en_anglais) {
    if (ok) return en_anglais ? "Catalog saved." : "Catalogue enregistré.";
    return traduire(en_anglais, "Catalog not saved: {}", "Catalogue non enregistré : {}", erreur);
}

// A three-way merge: base is the starting point, copie the user's version of it, fichier what the
// disk holds now. With an empty base, a copie holding path P at threshold 5 and a fichier holding
// P at 10 and Q, the result is P at 5 and Q unchanged.
FichierPerso reporter_catalogue(const FichierPerso& base, const FichierPerso& copie, FichierPerso fichier) {
    for (const Coupable& c : copie.coupables) {
        // Whole entries are compared, so one equal to its base version was not touched and the
        // file's version stands, while an edited one goes on to replace it.
        if (std::find(base.coupables.begin(), base.coupables.end(), c) != base.coupables.end()) continue;
        const auto f = std::find_if(fichier.coupables.begin(), fichier.coupables.end(),
                                    [&](const Coupable& e) { return meme_chemin(e.chemin, c.chemin); });
        if (f != fichier.coupables.end())
            *f = c;
        else
            fichier.coupables.push_back(c);
    }
    const auto tient = [](const std::vector<std::string>& masques, const std::string& m) {
        return std::any_of(masques.begin(), masques.end(), [&](const std::string& x) { return meme_chemin(x, m); });
    };
    // A mask missing from base is never erased here, so masks found only in the file survive the
    // merge.
    for (const std::string& m : base.masques)
        if (!tient(copie.masques, m)) std::erase_if(fichier.masques, [&](const std::string& x) { return meme_chemin(x, m); });
    // The second test prevents a duplicate when the file already masks the same path.
    for (const std::string& m : copie.masques)
        if (!tient(base.masques, m) && !tient(fichier.masques, m)) fichier.masques.push_back(m);
    return fichier;
}

namespace {

// The file read again while the window's list stands on the empty one that
// replaced it; an error when it still cannot be read.
Resultat<void> reprendre_catalogue(Application& app) {
    SuiviFichier<FichierPerso>& suivi = app.suivi_catalogue;
    // No base means the list already comes from a readable state, and the save goes straight to
    // writing.
    if (!suivi.base) return {};
    ChargementCatalogue lu = charger_catalogue_detaille(!suivi.illisible);
    suivi.illisible = lu.illisible.has_value();
    // Returns before the list or the base is touched, so the user's changes stay in the window and
    // the next save tries again.
    if (lu.illisible) return Erreur{*lu.illisible};
    Catalogue& c = app.catalogue;
    // The open editor follows its entry to its new place.
    std::optional<std::string> edite;
    // Remembered by path because the merge can move the entry to another position; the range check
    // keeps a stale index from being read.
    if (app.editeur.mode == EtatEditeur::Mode::Modification && app.editeur.index < c.perso.size())
        edite = c.perso[app.editeur.index].chemin;
    FichierPerso fusion = reporter_catalogue(*suivi.base, FichierPerso{c.perso, c.masques},
                                             FichierPerso{std::move(lu.catalogue.perso), std::move(lu.catalogue.masques)});
    c.perso = std::move(fusion.coupables);
    c.masques = std::move(fusion.masques);
    if (edite) {
        const auto it = std::find_if(c.perso.begin(), c.perso.end(),
                                     [&](const Coupable& e) { return meme_chemin(e.chemin, *edite); });
        // An entry no longer found gives c.perso.size(), one past the last entry, which the range
        // check above treats as no entry.
        app.editeur.index = static_cast<std::size_t>(it - c.perso.begin());
    }
    // A pending removal holds a position in the former list, so it is dropped rather than applied
    // to another entry.
    app.retrait.reset();
    // From here on the window holds the merged list. If the write that follows fails, the next
    // save writes that list without merging again.
    suivi.base.reset();
    return {};
}

}  // namespace

void sauvegarder_catalogue(Application& app) {
    Resultat<void> r = reprendre_catalogue(app);
    if (r) r = enregistrer_catalogue(app.catalogue);
    app.message = texte_sauvegarde(r.ok(), r.erreur(), anglais.load());
    app.message_ok = r.ok();
    rafraichir_donnees(app, false);
}

}  // namespace tolvex
