#pragma once
// The Settings tab without a GUI: its texts, the drive rows with their
// settings entries, the language options, the secret fields, the logon
// task, the test alert and the save that ends a frame with a change.
// Texts are not masked here; the drawing code does it where the tab says.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alertes/alertes.hpp"
#include "donnees/enregistrements.hpp"
#include "systeme/drapeaux.hpp"
#include "systeme/systeme.hpp"
#include "theme/palette.hpp"
#include "ui/application.hpp"

namespace tolvex {

// The fixed texts of the tab in one language.
struct TextesReglages {
    std::string titre_lecteurs, explication_lecteurs, alerte_sous, suffixe_go;
    std::string analyse_auto, tous_les, suffixe_jours, langue;
    std::string titre_alertes, explication_alertes;
    std::string canal_windows, case_windows;
    std::string canal_pushover, case_pushover, jeton_pushover, utilisateur_pushover;
    std::string canal_ntfy, case_ntfy, exemple_ntfy, jeton_ntfy;
    std::string canal_commande, case_commande, aide_commande;
    std::string bouton_test;
    std::string titre_demarrage, case_demarrage, explication_tache, droits;
    std::string titre_donnees, explication_donnees, ouvrir_dossier;
    std::string enregistrer;
};
// droits follows admin.
TextesReglages textes_reglages(bool en_anglais, bool admin);

// Bounds of the two drag values.
inline constexpr std::uint64_t seuil_min_go = 1, seuil_max_go = 20000;
inline constexpr std::uint32_t intervalle_min_jours = 1, intervalle_max_jours = 60;

// One row of the drives grid: a fixed drive of the system and its settings
// entry.
struct LigneLecteur {
    std::size_t entree = 0;  // index into reglages.lecteurs
    std::string libelle;     // "C: (Système)", or "C:" without a label
    std::string espace;      // "{} libres sur {}"
};
// Each drive's entry is the first whose lettre matches ignoring ASCII case;
// a drive without one gets an inactive entry with the default threshold,
// which is not a change. Entries of absent drives are left as they are.
std::vector<LigneLecteur> lignes_lecteurs(Reglages& reglages, const std::vector<InfoLecteur>& lecteurs,
                                          bool en_anglais);

// A drag value moved to nouvelle: stored within [min, max]; true when the
// stored value changed.
bool appliquer_glissement(std::uint64_t& valeur, std::uint64_t nouvelle, std::uint64_t min, std::uint64_t max);
bool appliquer_glissement(std::uint32_t& valeur, std::uint32_t nouvelle, std::uint32_t min, std::uint32_t max);

struct OptionLangue {
    std::string valeur;   // "auto", "fr", "en"
    std::string libelle;  // "Celle de Windows", "Français", "English"
};
std::vector<OptionLangue> options_langue(bool en_anglais);
// The label of the option whose value is langue; the first one's otherwise.
std::string libelle_langue(std::string_view langue, bool en_anglais);
// Picking an option: when it differs from langue, it is stored and applied
// to the language flag at once; true then (a change).
bool choisir_option_langue(Reglages& reglages, std::string_view valeur);

// The hint of a secret field: "renseigné" when the credential store gives a
// value for the key, read again at each call.
std::string indice_secret(std::string_view cle, bool en_anglais);
// The text being typed for the key, added empty on first use.
std::string& saisie_secrete(std::map<std::string, std::string>& saisies, std::string_view cle);
// The click on "Enregistrer": the typed text is taken out (the entry empties
// and its bytes are wiped), trimmed and written; white space alone deletes
// the stored secret. Never a change of the settings.
void enregistrer_secret_saisi(std::map<std::string, std::string>& saisies, std::string_view libelle,
                              std::string_view cle, std::optional<std::string>& message, bool& message_ok,
                              bool en_anglais);

// The startup checkbox toggled to voulu: tache follows on success, the
// message strip tells a failure.
void changer_tache_demarrage(Application& app, bool voulu);

// Runs a body on a thread of its own, not waited for; throws
// std::system_error when no thread can start.
using LanceurFil = std::function<void(std::function<void()> corps)>;
void lancer_fil_detache(std::function<void()> corps);

// The test alert for lecteur: a balloon with the information icon when
// notif_windows is on and the notification-area window is known, sent at
// once, then the channels on a thread with a copy of the settings. When
// that thread cannot start, the outcome is a failure that says so.
void envoyer_alerte_test(const FenetresPartagees* fenetres, std::string_view lecteur, const Reglages& reglages,
                         const std::shared_ptr<ResultatTestAlertes>& resultat,
                         const LanceurFil& lancer = lancer_fil_detache);
// The balloon's title.
std::string titre_alerte_test(bool en_anglais);

// The line after the test button; nothing while there is nothing to show.
struct LigneTestAlertes {
    std::string texte;
    theme::Couleur couleur;
    bool operator==(const LigneTestAlertes&) const = default;
};
std::optional<LigneTestAlertes> ligne_test_alertes(ResultatTestAlertes& resultat, bool en_anglais);

// The active drives in byte order that the shared results hold no analysis
// of (looked up under their lock).
std::vector<std::string> lecteurs_sans_analyse(const Reglages& reglages);
// The user's changes from base to copie carried onto fichier: each field
// that copie changed, and for each drive its actif and seuil_go when
// changed (a drive base does not list is compared with the entry the tab
// gives a new drive); fichier keeps everything else.
Reglages reporter_changements(const Reglages& base, const Reglages& copie, Reglages fichier);
// The save that ends a frame with a change, as one change of the file:
// derniere_alerte taken from the file, the rest from the window. While the
// window's copy stands on defaults that replaced an unreadable file, the
// file is read again first, and once it reads the window takes it with the
// user's changes on top. Then analyses of the active drives that have
// none, a failure in the message strip, and WM_APP + 1 to the
// notification-area window.
void enregistrer_reglages_onglet(Application& app);

}  // namespace tolvex
