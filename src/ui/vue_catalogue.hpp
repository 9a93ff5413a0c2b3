#pragma once
// The Catalogue tab without a GUI: the type and action tables the tab and
// the culprit editor share, the cells of a catalogue row, the links of a
// built-in row, the requests a frame gathers and the catalogue save.
// Texts are not masked here; the drawing code does it where the tab says.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "donnees/catalogue.hpp"
#include "donnees/enregistrements.hpp"
#include "theme/palette.hpp"
#include "ui/application.hpp"

namespace tolvex {

struct TypeCatalogue {
    const char* cle;
    const char* francais;
    const char* anglais;
    const char* libelle(bool en_anglais) const { return en_anglais ? anglais : francais; }
};

// One row per value of Coupable::type, in their order.
extern const std::vector<TypeCatalogue> types_coupable;
// One row per Action variant, in variant order; the key is the JSON tag.
extern const std::vector<TypeCatalogue> types_action;

// The label of the type; any unknown text reads as "dossier".
std::string libelle_type(std::string_view type, bool en_anglais);
std::string_view cle_action(const Action& action);
std::string libelle_action(const Action& action, bool en_anglais);

// The four cells of a row, in either list.
struct LigneCatalogue {
    std::string nom;     // nom_en in English when not empty
    std::string chemin;  // as written
    std::string note;    // empty: no note line
    std::string type;
    std::string seuil;   // "-" for a false lead
    std::string action;
    theme::Couleur couleur_action;  // amber for the advanced actions
};

LigneCatalogue vue_ligne_catalogue(const Coupable& coupable, bool en_anglais);

// Culprit, Type, Threshold, Cleanup, and an empty fifth.
std::vector<std::string> entetes_catalogue(bool en_anglais);

// What the row of a built-in entry offers.
struct LiensBase {
    bool personnalise = false;  // the "customized" tag and nothing else
    bool masque = false;        // "hidden" + "Show again", else "Hide"
};
LiensBase liens_base(const Catalogue& catalogue, const Coupable& base);

struct TextesCatalogue {
    std::string titre_perso, ajouter, note_perso, vide;
    std::string titre_base, note_base;
    std::string personnalise, masque, reactiver, masquer, personnaliser;
    std::string modifier, retirer, bulle_retirer;
};
TextesCatalogue textes_catalogue(bool en_anglais);

// The clicks of one frame, carried out once both lists are drawn.
struct DemandesCatalogue {
    std::optional<std::size_t> modification;
    std::optional<std::size_t> retrait;
    std::optional<Coupable> masque;
    std::optional<Coupable> personnalisation;
};
void executer_demandes(Application& app, DemandesCatalogue demandes);

// The user's changes from base to copie carried onto fichier: an entry of
// copie that base does not hold replaces the entry of fichier at its path,
// or is added; a mask added is added, a mask removed is removed.
FichierPerso reporter_catalogue(const FichierPerso& base, const FichierPerso& copie, FichierPerso fichier);

// Writes catalogue.json, reports it in the message strip and refreshes the
// statuses of the selected drive. While the window's list stands on the
// empty one that replaced an unreadable file, the file is read again first:
// once it reads, the window takes it with the user's changes on top.
void sauvegarder_catalogue(Application& app);
std::string texte_sauvegarde(bool ok, const std::string& erreur, bool en_anglais);

}  // namespace tolvex
