#pragma once
// Small stateless wrappers of the Windows services: drive space and list,
// Explorer, elevated relaunch, the logon task, raising a window and the
// backup privilege. None of them shows anything or fails loudly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {

struct InfoLecteur {
    std::string lettre;     // "C:"
    std::string etiquette;  // empty when none or unreadable
    std::uint64_t libre = 0;
    std::uint64_t total = 0;
    bool operator==(const InfoLecteur&) const = default;
};

// (free bytes for the caller, total bytes); (0, 0) when the drive cannot be
// queried.
std::pair<std::uint64_t, std::uint64_t> espace_disque(std::string_view lecteur);
// Drive number i (0 is A:): only fixed drives with a total above 0.
std::optional<InfoLecteur> lire_infos_lecteur(std::uint32_t i);
// The system's drive bit mask (GetLogicalDrives).
std::uint32_t masque_lecteurs();
// Every set bit of the mask through lire_infos_lecteur, in letter order.
std::vector<InfoLecteur> lister_lecteurs(std::uint32_t masque);
// lettre of every active entry, unchanged and in list order.
std::vector<std::string> lecteurs_actifs(const std::vector<ReglageLecteur>& lecteurs);

// Starts the file explorer on the folder and does not wait.
void ouvrir_explorateur(std::string_view chemin);
// Starts the running executable again elevated; true when it started.
bool relancer_en_admin(std::string_view arguments);
// The process runs with administrator rights.
bool est_administrateur();
// Full path of the running executable, or the system's error text.
Resultat<std::string> chemin_executable();

bool verifier_tache_demarrage();
Resultat<void> configurer_tache_demarrage(bool activer);

void ramener_instance();
void montrer_fenetre(PoigneeFenetre fenetre);
bool activer_privilege_sauvegarde();

// The folders the system itself names, whatever the environment says: the
// Windows folder, System32, both Program Files, ProgramData, and the
// profile with its Documents, Desktop, AppData and Local AppData, as
// Windows-style texts; one the system cannot give is left out. Outside
// Windows only the Windows folder and its System32 stand in, from WINDIR,
// else SystemRoot (names in any case), whichever holds a full path.
std::vector<std::string> dossiers_du_systeme();

// Ends the process at once with this code: no destructor, no exit handler,
// and every other thread stopped where it stands.
[[noreturn]] void terminer_processus(int code);

// The user-interface language identifier (GetUserDefaultUILanguage).
std::uint16_t langue_interface();

// One argument quoted by the usual Windows command-line rules, so that the
// child's argument parser gets it back intact.
std::string citer_argument_windows(std::string_view argument);
// Texts joined with one blank between them.
std::string joindre_arguments(const std::vector<std::string>& arguments);
// The program and its arguments joined into one command line.
std::string construire_ligne_commande(std::string_view programme, const std::vector<std::string>& arguments);

// The command run by the logon task: the executable in double quotes, then
// --demarrage.
std::string commande_tache(std::string_view executable);
// The schtasks.exe arguments that create (with the task's command) or delete
// the logon task.
std::vector<std::string> arguments_creation_tache(std::string_view executable);
std::vector<std::string> arguments_suppression_tache();

}  // namespace tolvex
