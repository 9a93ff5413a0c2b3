#pragma once
// The window's state and the parts of its frame that draw nothing: the
// capture step, the close request, the refresh after finished work, the
// clean-up result and the repaint cadence. Only the window thread touches
// an Application; background work meets it through the shared states of
// the analyses and the clean-up run.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alertes/alertes.hpp"
#include "analyse/analyses.hpp"
#include "analyse/croissance.hpp"
#include "analyse/evaluation.hpp"
#include "analyse/nettoyage.hpp"
#include "donnees/catalogue.hpp"
#include "donnees/enregistrements.hpp"
#include "donnees/fichiers.hpp"
#include "systeme/drapeaux.hpp"
#include "ui/capture.hpp"
#include "ui/fenetre.hpp"

namespace tolvex {

// Tab numbers; any other value is drawn as the Overview.
inline constexpr std::uint8_t onglet_bilan = 0;
inline constexpr std::uint8_t onglet_croissance = 1;
inline constexpr std::uint8_t onglet_explorer = 2;
inline constexpr std::uint8_t onglet_catalogue = 3;
inline constexpr std::uint8_t onglet_historique = 4;
inline constexpr std::uint8_t onglet_reglages = 5;

// The culprit editor: closed, adding a culprit, or editing perso[index].
struct EtatEditeur {
    enum class Mode : std::uint8_t { Ferme, Nouveau, Modification };
    Mode mode = Mode::Ferme;
    std::size_t index = 0;  // Modification only
    bool ouvert() const { return mode != Mode::Ferme; }
};

struct CachesVues;

// What the window knows of a data file it saves. base: set while its copy
// stands on the defaults that replaced a file it could not read at start,
// the values that copy started from, so that the user's changes can be
// told from them. illisible: the file could not be read at the window's
// last look; its retries are not waited for again until it reads.
template <class T>
struct SuiviFichier {
    std::optional<T> base;
    bool illisible = false;
};

struct Application {
    using Horloge = std::chrono::steady_clock;

    Reglages reglages;
    std::optional<std::size_t> retrait;  // index into catalogue.perso, tested again before use
    EtatEditeur editeur;
    Coupable coupable_edite;              // read only while the editor is open
    // nom and note as the editor opened with them: one typed over drops
    // its English text, which would otherwise still show in English.
    std::string nom_ouvert, note_ouverte;
    std::optional<std::string> erreur_editeur;
    std::string lecteur;                  // "C:"
    Catalogue catalogue;
    std::vector<EtatCoupable> etats;
    std::vector<Releve> releves;          // oldest first
    std::vector<Hausse> hausses;
    std::size_t index_comparaison = 0;
    std::string racine;                   // the Explorer's folder
    std::optional<PlanMenage> plan;
    std::optional<std::string> message;
    bool message_ok = false;              // meaningful while message is set
    std::shared_ptr<FenetresPartagees> fenetres;
    std::shared_ptr<ResultatTestAlertes> resultat_test_alertes;
    std::map<std::string, std::string> saisies_secretes;
    std::uint64_t dernier_compte = UINT64_MAX;  // the first frame always refreshes
    // Moves whenever etats, releves or hausses change: what the tabs keep
    // from one frame to the next is rebuilt when it was made at another.
    std::uint64_t generation = 0;
    Couverture couverture;  // the paths of etats, for the "known" tags
    // The history file releves were read from (for lecteur_historique), as
    // it was then; none before the first read.
    std::optional<EmpreinteHistorique> empreinte_historique;
    std::string lecteur_historique;
    std::shared_ptr<CachesVues> caches;  // made on first use
    SuiviFichier<Reglages> suivi_reglages;
    SuiviFichier<FichierPerso> suivi_catalogue;
    bool admin = false;
    bool tache = false;
    std::uint8_t onglet = onglet_bilan;

    // Capture mode; captures is none outside it.
    std::optional<std::vector<Capture>> captures;
    std::optional<Horloge::time_point> pret_depuis;
    bool capture_demandee = false;
    std::shared_ptr<std::atomic<bool>> capture_faite = std::make_shared<std::atomic<bool>>(false);
    // When capture mode began, or last saw an analysis running, and whether
    // it gave up waiting for an analysis.
    Horloge::time_point debut_capture = Horloge::now();
    bool capture_abandonnee = false;
};

// How long capture mode waits for an analysis of the selected drive.
inline constexpr std::chrono::seconds attente_max_capture{120};

// Everything of the state that needs no GUI context: catalogue, settings,
// readings of the start drive, Explorer folder, logon task, capture list.
Application initialiser_application(std::shared_ptr<FenetresPartagees> fenetres, const OptionsDemarrage& options);

// Readings of the selected drive again, then its statuses and growth rows.
void rafraichir_donnees(Application& app, bool reinitialiser);

// The readings of the selected drive, kept between refreshes: a reading a
// finished analysis handed over is added to them when the file is still as
// they were read from it; otherwise they are read again, but only when the
// file (or the drive) changed since. True when releves changed.
bool recharger_historique(Application& app);

// The index of the earlier reading to compare with after a reload.
std::size_t choisir_index_comparaison(std::size_t index, std::size_t nombre, bool reinitialiser);

// Frame steps 1 to 5: capture step, close request, refresh after finished
// work, clean-up result, repaint cadence.
void debut_de_trame(Application& app, ui::Fenetre& fenetre);

// Frame step 1, only while captures is set. Gives up (capture_abandonnee,
// a line on standard error, the window closed) when no image could be
// taken within attente_max_capture of no analysis running.
void etape_capture(Application& app, ui::Fenetre& fenetre);
void etape_capture(Application& app, ui::Fenetre& fenetre, Application::Horloge::time_point maintenant);

// Takes the clean-up result out of its slot into the message strip and
// tells the notification-area window. True when there was one.
bool prendre_resultat_menage(Application& app);
// "{name} : {label}{\ndetail}".
std::string texte_resultat_menage(const ResultatMenage& resultat, bool en_anglais);

// Takes what the data files have to tell (an unreadable file replaced, a
// reading not saved) into the message strip, red. True when there was any.
bool prendre_avis_donnees(Application& app);
std::string texte_avis(const AvisDonnees& avis, bool en_anglais);

// What the clean-up dialog decided this frame: the plan goes to the run on
// a confirmation, and is dropped on a cancellation or the close button.
void conclure_dialogue_menage(Application& app, bool confirme, bool annule, bool ferme);
std::string texte_menage_lance(bool point_restauration, bool en_anglais);

// The Explorer tab on a folder.
void ouvrir_dans_explorateur(Application& app, const std::string& chemin);

// The window is ending: the notification-area window is told to close.
void quitter_application(const Application& app);

// Whether the shared results hold an analysis of the drive (under their lock).
bool a_une_analyse(const std::string& lecteur);

}  // namespace tolvex
