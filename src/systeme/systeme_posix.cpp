// Stand-ins of the Windows services: drives from the TOLVEX_LECTEURS table
// with statvfs, xdg-open for Explorer, an XDG autostart entry for the logon
// task, effective uid 0 for the administrator.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/fichier_natif_posix.hpp"
#include "commun/lecteurs_posix.hpp"
#include "systeme/autostart_posix.hpp"
#include "systeme/systeme.hpp"

extern char** environ;

namespace tolvex {
namespace {

std::optional<LecteurPosix> lecteur_de(std::string_view lettre) {
    for (auto& l : table_lecteurs())
        if (egal_ascii_sans_casse(l.lettre, lettre)) return l;
    return std::nullopt;
}

Erreur erreur_errno() { return Erreur{texte_erreur_systeme(static_cast<std::uint32_t>(errno))}; }

std::string dossier_autostart() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/autostart";
    const char* maison = std::getenv("HOME");
    return std::string(maison ? maison : "") + "/.config/autostart";
}

// The executable as one quoted argument of a desktop entry's Exec key: the
// quoting rule of the key, then the escapes of a string value.
std::string citer_exec(std::string_view argument) {
    std::string cite = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') cite += '\\';
        cite += c;
    }
    cite += '"';
    std::string valeur;
    for (char c : cite) {
        switch (c) {
            case '\\': valeur += "\\\\"; break;
            case '\n': valeur += "\\n"; break;
            case '\t': valeur += "\\t"; break;
            case '\r': valeur += "\\r"; break;
            case '%': valeur += "%%"; break;
            default: valeur += c;
        }
    }
    return valeur;
}

Resultat<std::string> executable_natif() {
    std::string tampon(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", tampon.data(), tampon.size());
    if (n < 0) return erreur_errno();
    tampon.resize(static_cast<std::size_t>(n));
    return tampon;
}

}  // namespace

std::string fichier_autostart() { return dossier_autostart() + "/tolvex.desktop"; }

std::string entree_autostart(std::string_view executable) {
    return "[Desktop Entry]\nType=Application\nName=Tolvex\nExec=" + citer_exec(executable) +
           " --demarrage\nTerminal=false\n";
}

std::pair<std::uint64_t, std::uint64_t> espace_disque(std::string_view lecteur) {
    const auto l = lecteur_de(lecteur);
    struct statvfs s {};
    if (!l || ::statvfs(l->racine.c_str(), &s) != 0) return {0, 0};
    return {static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize, static_cast<std::uint64_t>(s.f_blocks) * s.f_frsize};
}

std::optional<InfoLecteur> lire_infos_lecteur(std::uint32_t i) {
    if (i > 25) return std::nullopt;
    const std::string lettre = std::string(1, static_cast<char>('A' + i)) + ":";
    if (!lecteur_de(lettre)) return std::nullopt;
    InfoLecteur info;
    info.lettre = lettre;
    std::tie(info.libre, info.total) = espace_disque(lettre);
    if (info.total == 0) return std::nullopt;
    return info;
}

std::uint32_t masque_lecteurs() {
    std::uint32_t masque = 0;
    for (const auto& l : table_lecteurs()) masque |= std::uint32_t{1} << (l.lettre[0] - 'A');
    return masque;
}

void ouvrir_explorateur(std::string_view chemin) {
    const std::string natif = chemin_natif(chemin).string();
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(natif.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
    // Not waited for by the caller; reaped in the background.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

Resultat<std::string> chemin_executable() {
    auto natif = executable_natif();
    if (!natif) return Erreur{natif.erreur()};
    return chemin_depuis_natif(natif.valeur());
}

bool relancer_en_admin(std::string_view) { return false; }

bool est_administrateur() { return ::geteuid() == 0; }

bool verifier_tache_demarrage() {
    struct stat s {};
    return ::stat(fichier_autostart().c_str(), &s) == 0;
}

Resultat<void> configurer_tache_demarrage(bool activer) {
    const std::string fichier = fichier_autostart();
    if (!activer) {
        if (::unlink(fichier.c_str()) != 0) return erreur_errno();
        return {};
    }
    auto exe = executable_natif();
    if (!exe) return Erreur{exe.erreur()};
    std::error_code ec;
    std::filesystem::create_directories(dossier_autostart(), ec);
    if (ec) return Erreur{texte_erreur_systeme(static_cast<std::uint32_t>(ec.value()))};
    const std::string entree = entree_autostart(exe.valeur());
    const std::string temporaire = fichier + ".tmp";
    if (auto r = ecrire_fichier_natif(temporaire, entree); !r) return r;
    if (::rename(temporaire.c_str(), fichier.c_str()) != 0) return erreur_errno();
    return {};
}

// ramener_instance is in instance_posix.cpp, beside the lock it goes with.

void montrer_fenetre(PoigneeFenetre) {}

bool activer_privilege_sauvegarde() { return ::geteuid() == 0; }

std::vector<std::string> dossiers_du_systeme() {
    for (const char* nom : {"WINDIR", "SystemRoot"}) {
        const auto v = lire_variable_sans_casse(nom);
        // A value left unexpanded or led by a blank is no folder the
        // system would give.
        if (v && v->size() >= 3 && (*v)[1] == ':' && ((*v)[2] == '\\' || (*v)[2] == '/') &&
            std::isalpha(static_cast<unsigned char>((*v)[0])))
            return {*v, joindre_chemin(*v, "System32")};
    }
    return {};
}

void terminer_processus(int code) { ::_exit(code); }

std::uint16_t langue_interface() {
    constexpr std::uint16_t francais_france = 0x040C, anglais_etats_unis = 0x0409;
    // The first of these that is set decides, as for the C library.
    for (const char* nom : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(nom);
        if (!v || !*v) continue;
        const std::string_view locale(v);
        const std::string_view langue = locale.substr(0, locale.find_first_of("_.@"));
        return langue == "fr" ? francais_france : anglais_etats_unis;
    }
    return anglais_etats_unis;
}

}  // namespace tolvex
