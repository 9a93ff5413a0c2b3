#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "commun/erreur_systeme.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {
namespace {

// Appends what the pipe holds now, without waiting for more.
void lire_disponible(HANDLE h, std::string& octets) {
    char tampon[4096];
    DWORD dispo = 0;
    while (PeekNamedPipe(h, nullptr, 0, nullptr, &dispo, nullptr) && dispo > 0) {
        DWORD lu = 0;
        if (!ReadFile(h, tampon, std::min<DWORD>(dispo, sizeof tampon), &lu, nullptr) || lu == 0) return;
        octets.append(tampon, lu);
    }
}

struct Execution {
    DWORD code = 0;
    std::string erreurs;
};

// Runs a program of the system folder hidden, input closed, both output streams captured, and
// waits for it. On a start failure, the system's error text.
Resultat<Execution> executer(std::string_view programme, const std::vector<std::string>& arguments) {
    // From the system folder by its full path: an elevated process must not
    // run a copy found first in PATH or in the current folder.
    const std::wstring application = dossier_systeme() + L"\\" + large(programme);
    std::wstring ligne = large(construire_ligne_commande(etroit(application), arguments));
    Poignee sortie_l, sortie_e, erreur_l, erreur_e;
    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&sortie_l.h, &sortie_e.h, &heritable, 0) || !CreatePipe(&erreur_l.h, &erreur_e.h, &heritable, 0))
        return Erreur{texte_erreur_systeme(GetLastError())};
    // Only the write ends go to the child.
    SetHandleInformation(sortie_l.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(erreur_l.h, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = sortie_e.h;
    si.hStdError = erreur_e.h;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(application.c_str(), ligne.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &si, &pi))
        return Erreur{texte_erreur_systeme(GetLastError())};
    Poignee processus(pi.hProcess), fil(pi.hThread);
    sortie_e.fermer();
    erreur_e.fermer();

    // The pipes are drained until the process ends, not until their end of
    // file: a process it started may keep a copy of the write ends (Wine's
    // desktop process does), and would hold the read forever.
    std::string sortie;
    Execution e;
    for (;;) {
        const DWORD attente = WaitForSingleObject(processus.h, 20);
        lire_disponible(sortie_l.h, sortie);
        lire_disponible(erreur_l.h, e.erreurs);
        if (attente != WAIT_TIMEOUT) break;
    }
    GetExitCodeProcess(processus.h, &e.code);
    return e;
}

std::string sans_blancs_autour(std::string t) {
    const char* blancs = " \t\r\n\v\f";
    const std::size_t debut = t.find_first_not_of(blancs);
    if (debut == std::string::npos) return {};
    return t.substr(debut, t.find_last_not_of(blancs) - debut + 1);
}

std::string texte_lisible(const std::string& octets) {
    std::string sortie;
    std::size_t pos = 0;
    while (pos < octets.size()) ajouter_utf8(sortie, decoder_utf8(octets, pos));
    return sortie;
}

}  // namespace

std::pair<std::uint64_t, std::uint64_t> espace_disque(std::string_view lecteur) {
    ULARGE_INTEGER libre{}, total{};
    libre.QuadPart = 0;
    total.QuadPart = 0;
    const std::wstring racine = large(std::string(lecteur) + "\\");
    GetDiskFreeSpaceExW(racine.c_str(), &libre, &total, nullptr);
    return {libre.QuadPart, total.QuadPart};
}

std::optional<InfoLecteur> lire_infos_lecteur(std::uint32_t i) {
    if (i > 25) return std::nullopt;
    const std::string lettre = std::string(1, static_cast<char>('A' + i)) + ":";
    const std::wstring racine = large(lettre + "\\");
    if (GetDriveTypeW(racine.c_str()) != DRIVE_FIXED) return std::nullopt;
    wchar_t etiquette[261];
    std::memset(etiquette, 0, sizeof etiquette);
    GetVolumeInformationW(racine.c_str(), etiquette, 261, nullptr, nullptr, nullptr, nullptr, 0);
    std::size_t n = 0;
    while (n < 261 && etiquette[n] != 0) ++n;
    InfoLecteur info;
    info.lettre = lettre;
    if (n < 261) info.etiquette = etroit({etiquette, n});
    std::tie(info.libre, info.total) = espace_disque(lettre);
    if (info.total == 0) return std::nullopt;
    return info;
}

std::uint32_t masque_lecteurs() { return GetLogicalDrives(); }

void ouvrir_explorateur(std::string_view chemin) {
    std::wstring ligne = large(construire_ligne_commande("explorer.exe", {std::string(chemin)}));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

Resultat<std::string> chemin_executable() {
    std::wstring tampon(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, tampon.data(), static_cast<DWORD>(tampon.size()));
        if (n == 0) return Erreur{texte_erreur_systeme(GetLastError())};
        if (n < tampon.size()) return etroit({tampon.data(), n});
        // Truncated: try again with a larger buffer.
        if (tampon.size() >= 32768) return Erreur{texte_erreur_systeme(ERROR_INSUFFICIENT_BUFFER)};
        tampon.resize(tampon.size() * 2);
    }
}

bool relancer_en_admin(std::string_view arguments) {
    auto exe = chemin_executable();
    const std::wstring fichier = large(exe ? exe.valeur() : std::string());
    const std::wstring parametres = large(arguments);
    const HINSTANCE r = ShellExecuteW(nullptr, L"runas", fichier.c_str(), parametres.c_str(), nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(r) > 32;
}

bool est_administrateur() { return IsUserAnAdmin() != FALSE; }

bool verifier_tache_demarrage() {
    auto r = executer("schtasks.exe", {"/Query", "/TN", "Tolvex"});
    return r && r.valeur().code == 0;
}

Resultat<void> configurer_tache_demarrage(bool activer) {
    std::vector<std::string> arguments;
    if (activer) {
        auto exe = chemin_executable();
        if (!exe) return Erreur{exe.erreur()};
        arguments = arguments_creation_tache(exe.valeur());
    } else {
        arguments = arguments_suppression_tache();
    }
    auto r = executer("schtasks.exe", arguments);
    if (!r) return Erreur{r.erreur()};
    if (r.valeur().code != 0) return Erreur{sans_blancs_autour(texte_lisible(texte_console(r.valeur().erreurs)))};
    return {};
}

void montrer_fenetre(PoigneeFenetre fenetre) {
    if (!fenetre) return;
    HWND h = static_cast<HWND>(fenetre);
    ShowWindowAsync(h, SW_SHOW);
    ShowWindowAsync(h, SW_RESTORE);
    SetForegroundWindow(h);
}

void ramener_instance() {
    if (HWND h = FindWindowW(nullptr, L"Tolvex")) montrer_fenetre(h);
}

bool activer_privilege_sauvegarde() {
    HANDLE jeton = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &jeton)) return false;
    Poignee garde(jeton);
    LUID luid{};
    if (!LookupPrivilegeValueW(nullptr, L"SeBackupPrivilege", &luid)) return false;
    TOKEN_PRIVILEGES tp{};
    tp.PrivilegeCount = 1;
    tp.Privileges[0].Luid = luid;
    tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // Success with ERROR_NOT_ALL_ASSIGNED means the token lacks the privilege.
    if (!AdjustTokenPrivileges(jeton, FALSE, &tp, 0, nullptr, nullptr)) return false;
    return GetLastError() == 0;
}

std::vector<std::string> dossiers_du_systeme() {
    std::vector<std::string> dossiers;
    // The program is not marked Terminal Server aware: on a session host
    // the first may be a private folder of the user's.
    for (const std::wstring& d : {dossier_windows(), dossier_windows_partage(), dossier_systeme()})
        if (!d.empty()) dossiers.push_back(etroit(d));
    static const KNOWNFOLDERID* const connus[] = {
        &FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86, &FOLDERID_ProgramData,    &FOLDERID_Profile,
        &FOLDERID_Documents,    &FOLDERID_Desktop,         &FOLDERID_RoamingAppData, &FOLDERID_LocalAppData,
    };
    for (const KNOWNFOLDERID* id : connus) {
        PWSTR chemin = nullptr;
        // Whether the folder exists now does not matter to its protection.
        if (SUCCEEDED(SHGetKnownFolderPath(*id, KF_FLAG_DONT_VERIFY, nullptr, &chemin)) && chemin)
            dossiers.push_back(etroit(chemin));
        CoTaskMemFree(chemin);
    }
    return dossiers;
}

void terminer_processus(int code) {
    // Not ExitProcess: its DLL detach notifications would run the system
    // libraries' teardown next to threads it has just stopped mid-call.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    ExitProcess(static_cast<UINT>(code));  // not reached
}

std::uint16_t langue_interface() { return GetUserDefaultUILanguage(); }

}  // namespace tolvex
