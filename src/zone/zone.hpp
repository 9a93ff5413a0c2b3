#pragma once
// The notification area: a hidden window on a thread of its own owns the
// icon and its menu and runs the periodic check of the monitored drives
// (free-space points, tooltip, icon state, balloons, due alerts and
// automatic analyses). On Linux a small message queue of our own stands in
// for the window, and the icon is only kept in memory.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "alertes/alertes.hpp"
#include "commun/date.hpp"
#include "commun/utf.hpp"
#include "donnees/enregistrements.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {

inline constexpr std::uint32_t message_fermer_zone = 0x0010;      // WM_CLOSE
inline constexpr std::uint32_t message_detruire_zone = 0x0002;    // WM_DESTROY
inline constexpr std::uint32_t message_minuterie_zone = 0x0113;   // WM_TIMER
inline constexpr std::uint32_t message_rafraichir_zone = 0x8001;  // WM_APP + 1
inline constexpr std::uint32_t message_icone_zone = 0x800A;       // WM_APP + 10
// Events of the icon, in the low word of the callback's second parameter.
inline constexpr std::uint32_t evenement_selection = 0x400;       // NIN_SELECT
inline constexpr std::uint32_t evenement_touche = 0x401;          // NIN_KEYSELECT
inline constexpr std::uint32_t evenement_clic_ballon = 0x405;     // NIN_BALLOONUSERCLICK
inline constexpr std::uint32_t evenement_double_clic = 0x203;     // WM_LBUTTONDBLCLK
inline constexpr std::uint32_t evenement_menu = 0x7B;             // WM_CONTEXTMENU

inline constexpr std::uint32_t minuterie_zone = 1;
inline constexpr std::uint32_t periode_verification_ms = 600000;
inline constexpr std::int64_t espacement_alertes_s = 604800;
inline constexpr std::int64_t secondes_par_jour = 86400;

// Held while the alerts of one check are being sent: until its last copy
// goes, no check starts another alert for their drives.
using EnvoiAlertes = std::shared_ptr<void>;

// The detached thread that hands the alerts to the channels, holding envoi
// until they are done; envoi goes at once when no thread can start.
void demarrer_fil_alertes(Reglages reglages, std::vector<Alerte> alertes, EnvoiAlertes envoi,
                          ServicesAlertes services = {});

// Where the check and the menu reach outside. The real ones by default;
// tests replace some of them.
struct ServicesZone {
    std::function<std::pair<std::uint64_t, std::uint64_t>(std::string_view lecteur)> espace_disque;
    std::function<DateLocale()> maintenant;
    std::function<void(const std::vector<std::string>& lecteurs)> lancer_analyses;
    // demarrer_fil_alertes by default.
    std::function<void(Reglages reglages, std::vector<Alerte> alertes, EnvoiAlertes envoi)> demarrer_alertes;
    std::function<void()> rafraichir;
    // Shows the main window, and asks it to close (WM_CLOSE posted).
    std::function<void(PoigneeFenetre fenetre)> montrer_fenetre;
    std::function<void(PoigneeFenetre fenetre)> fermer_fenetre;

    ServicesZone();
};

// The Linux window runner gives its window no native handle: the
// application registers here how to show it and how to ask it to close.
// These serve whenever fenetre is null. May be replaced at any time.
struct AccesFenetrePrincipale {
    std::function<void()> montrer;
    std::function<void()> fermer;
};
void definir_acces_fenetre(AccesFenetrePrincipale acces);

// The record that demarrer_zone published (the first one), or null.
std::shared_ptr<FenetresPartagees> fenetres_zone();
// True when this call published the record; a later one is ignored.
bool publier_fenetres_zone(std::shared_ptr<FenetresPartagees> fenetres);

// Publishes the record and starts the thread running executer_zone,
// detached. When the thread cannot start, the program goes on without a
// notification area.
void demarrer_zone(std::shared_ptr<FenetresPartagees> fenetres, ServicesZone services = {});
// The thread body: window, icon, first check, timer, message loop. Returns
// when the loop ends (after WM_CLOSE), or at once when the window cannot be
// created.
void executer_zone(std::shared_ptr<FenetresPartagees> fenetres, ServicesZone services = {});
// The window procedure of class TolvexZone; checks use the services of the
// thread's executer_zone.
std::intptr_t traiter_message_zone(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t w, std::intptr_t l);
// Posts a message to the hidden window (PostMessageW; the stand-in's queue
// on Linux). False when that window does not exist (any more).
bool poster_message_zone(PoigneeFenetre zone, std::uint32_t message, std::uintptr_t w = 0, std::intptr_t l = 0);

// What one check found.
struct BilanVerification {
    std::vector<std::string> sous_seuil;  // drives below their threshold, in order
    std::vector<Alerte> alertes;          // due, in drive order
    bool alertes_lancees = false;         // the alert thread was started
    std::vector<std::string> analyses;    // queued for analysis, in drive order
    std::string infobulle;                // before the cut to the tooltip field
};

// One check against the published record; nothing before publication.
void surveiller_lecteurs(PoigneeFenetre zone);
void surveiller_lecteurs(PoigneeFenetre zone, const ServicesZone& services);
// The same against a given record: none when fenetres is null.
std::optional<BilanVerification> verifier_lecteurs(const FenetresPartagees* fenetres, PoigneeFenetre zone,
                                                   const ServicesZone& services);

// The drives found below their threshold at the previous check of the run.
struct SousSeuilPrecedents {
    std::mutex verrou;
    std::vector<std::string> lecteurs;
};
SousSeuilPrecedents& sous_seuil_precedents();

// The alert is due unless derniere_alerte parses and lies less than one
// week before now (a date in the future included).
bool alerte_due(const std::optional<std::string>& derniere_alerte, const DateLocale& maintenant);
// The date of the drive's last reading: only the last one of the history
// counts; none when the history is empty or that date does not parse.
std::optional<DateLocale> dater_derniere_analyse(std::string_view lecteur);
// Whole days since the last reading against the interval; due when there
// is no reading.
bool analyse_due(const std::optional<DateLocale>& derniere, std::uint32_t intervalle_jours,
                 const DateLocale& maintenant);
// "Tolvex : C: 37 Go · D: 120 Go (sous le seuil : C:)".
std::string texte_infobulle(const std::vector<std::string>& lignes, const std::vector<std::string>& sous_seuil);

// Writes the text into a fixed UTF-16 field of n units: at most n - 1 code
// units, then a NUL. A pair that straddles the limit keeps its first half.
// Returns the number of units written before the NUL.
std::size_t copier_utf16(char16_t* champ, std::size_t n, std::string_view texte);
template <class Unite, std::size_t N>
    requires(sizeof(Unite) == 2 && N >= 1)
std::size_t copier_utf16(Unite (&champ)[N], std::string_view texte) {
    const std::u16string u = utf8_vers_utf16(texte);
    const std::size_t k = u.size() < N - 1 ? u.size() : N - 1;
    for (std::size_t i = 0; i < k; ++i) champ[i] = static_cast<Unite>(u[i]);
    champ[k] = 0;
    return k;
}

// The context menu: its items in order (identifier 0 is the separator),
// in the display language of the moment.
enum class ChoixMenuZone : int { aucun = 0, ouvrir = 1, analyser = 2, quitter = 3 };
struct EntreeMenuZone {
    int identifiant = 0;
    std::string texte;
};
std::vector<EntreeMenuZone> entrees_menu_zone();
// What the chosen item does; then a repaint in every case.
void executer_choix_menu(int choix, FenetresPartagees* fenetres, const ServicesZone& services);
// A click on the icon or its balloon: the main window, then a repaint.
void ouvrir_fenetre_principale(const FenetresPartagees* fenetres, const ServicesZone& services);

// A balloon with the information icon on the hidden window's icon, the
// title and text cut to their fields: the Settings tab's test alert.
void montrer_ballon_information(PoigneeFenetre zone, std::string_view titre, std::string_view message);

// What the icon shows, as last written (on Windows, as last handed to the
// shell); read by tests and the Linux stand-in's users.
struct EtatIconeZone {
    bool presente = false;     // added and not deleted
    bool alerte = false;       // icone_alerte rather than icone_normale
    std::u16string infobulle;  // szTip as written
    struct Ballon {
        std::u16string titre, message;  // szInfoTitle and szInfo as written
        bool information = false;       // NIIF_INFO rather than NIIF_WARNING
    };
    std::vector<Ballon> ballons;  // every balloon of the run, in order
    std::uint64_t verifications = 0;  // checks done since the start
};
EtatIconeZone etat_icone_zone();

}  // namespace tolvex
