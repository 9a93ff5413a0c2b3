#pragma once
// The culprit editor and the removal confirmation without a GUI: the four
// ways of opening the editor, the action form's rules, the save with its
// check, and the removal. The editor works on a copy; the catalogue
// changes only on a save that passes the check.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/date.hpp"
#include "donnees/enregistrements.hpp"
#include "systeme/systeme.hpp"
#include "ui/application.hpp"

namespace tolvex {

// Openings: each replaces whatever the editor held and clears its error.
// A blank culprit (button "Add a culprit").
void creer_coupable(Application& app);
// The culprit of a folder of the Explorer or of What grew, sized octets.
void preparer_coupable(Application& app, const std::string& chemin, std::uint64_t octets);
// A copy of a built-in entry, to be added to the user's list on save.
void personnaliser_coupable(Application& app, const Coupable& base);
// The user's entry perso[index].
void modifier_coupable(Application& app, std::size_t index);

// The same, given today's date and the language, for tests.
std::string date_du_jour(const DateLocale& aujourdhui);  // "%Y-%m-%d"
Coupable coupable_vierge(const DateLocale& aujourdhui);
Coupable coupable_du_dossier(std::string_view chemin, std::uint64_t octets, const DateLocale& aujourdhui,
                             bool en_anglais);
// max(0.6 x size in GiB, 1), rounded half away from zero.
double seuil_propose(std::uint64_t octets);
void ouvrir_editeur(Application& app, EtatEditeur etat, Coupable coupable);

// The action form: a fresh action of the chosen kind, unless it is the
// current kind, which stays as it is.
Action action_vierge(std::string_view cle);
void choisir_action(Action& action, std::string_view cle);
// The arguments field: split at runs of white space, empty pieces dropped;
// shown again through joindre_arguments.
std::vector<std::string> decouper_arguments(std::string_view texte);
// What the field shows once edited: the arguments joined with single
// spaces, plus one space when the text ends with white space, so that the
// next word typed starts a new argument instead of joining the last one.
std::string normaliser_arguments(std::string_view texte);

// Unicode white space at both ends removed.
std::string_view sans_blancs(std::string_view texte);
// The check of a save: the message, or none when name and path are filled in.
std::optional<std::string> verifier_coupable(const Coupable& coupable, bool en_anglais);

// "Save": on a refused check the error is set and the editor stays open;
// otherwise the copy goes into the list, the editor closes and the
// catalogue is written. True when it was saved.
bool enregistrer_editeur(Application& app);
// "Cancel" or the close button: the copy is dropped.
void fermer_editeur(Application& app);

// The removal confirmation. The name of entry retrait, empty when the
// index designates none.
std::string nom_retrait(const Application& app);
// "Remove": the entry goes (when the index still designates one), the
// catalogue is written in every case. An editor open on a later entry
// follows it up one place; one open on the removed entry turns into a new
// culprit, so that its save never replaces another entry.
void confirmer_retrait(Application& app);
void annuler_retrait(Application& app);

struct TextesEditeur {
    std::string titre;
    std::string nom, type, chemin, note_chemin, seuil, nettoyage, note;
    std::string enregistrer, annuler;
};
TextesEditeur textes_editeur(const EtatEditeur& etat, bool en_anglais);

struct TextesAction {
    std::string motif, plus_de, suffixe_jours, au_moins, suffixe_mo, note_supprimer;
    std::string indice_exe, indice_args;
    std::string note_powershell;
};
TextesAction textes_action(bool en_anglais);

struct TextesRetrait {
    std::string titre, question, retirer, annuler;
};
TextesRetrait textes_retrait(std::string_view nom, bool en_anglais);

}  // namespace tolvex
