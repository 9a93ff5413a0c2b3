// Child processes through CreateProcessW, without a window, with two pipes
// drained by two threads.
#include <windows.h>

#include <optional>
#include <thread>

#include "commun/casse.hpp"
#include "commun/environnement.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"
#include "menage/ligne_commande.hpp"
#include "menage/plateforme.hpp"
#include "menage/programmes_windows.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {
namespace {

std::string lire_tout(HANDLE h) {
    std::string octets;
    char tampon[65536];
    DWORD lu = 0;
    while (ReadFile(h, tampon, sizeof tampon, &lu, nullptr) && lu > 0) octets.append(tampon, lu);
    return octets;
}

bool est_fichier(const std::wstring& chemin) {
    const DWORD a = GetFileAttributesW(chemin.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> decouper(std::string_view liste) {
    std::vector<std::wstring> parties;
    std::size_t debut = 0;
    while (debut <= liste.size()) {
        std::size_t fin = liste.find(';', debut);
        if (fin == std::string_view::npos) fin = liste.size();
        std::string p(liste.substr(debut, fin - debut));
        // PATH entries may be quoted.
        if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
        if (!p.empty()) parties.push_back(large(p));
        debut = fin + 1;
    }
    return parties;
}

}  // namespace

std::optional<std::wstring> outil_systeme(std::string_view programme) {
    static constexpr std::string_view outils[] = {"cmd", "powershell", "dism", "schtasks"};
    std::string_view base = programme;
    if (base.size() > 4 && egal_ascii_sans_casse(base.substr(base.size() - 4), ".exe")) base.remove_suffix(4);
    for (const std::string_view o : outils) {
        if (!egal_ascii_sans_casse(base, o)) continue;
        const std::wstring systeme = dossier_systeme();
        if (systeme.empty()) return std::nullopt;
        const std::wstring exe = large(o) + L".exe";
        return o == "powershell" ? systeme + L"\\WindowsPowerShell\\v1.0\\" + exe : systeme + L"\\" + exe;
    }
    return std::nullopt;
}

std::optional<std::wstring> trouver_programme(std::string_view programme) {
    const std::wstring nom = large(programme);
    const std::size_t separateur = nom.find_last_of(L"\\/:");
    const std::size_t point = nom.rfind(L'.');
    const bool avec_extension = point != std::wstring::npos && (separateur == std::wstring::npos || point > separateur);
    const auto pathext = lire_variable("PATHEXT");
    // Only what a process start can run, in PATHEXT's order: npm.ps1 or
    // npm.vbs beside npm.cmd must not win.
    std::vector<std::wstring> extensions;
    for (auto& ext : decouper(pathext && !pathext->empty() ? *pathext : ".COM;.EXE;.BAT;.CMD")) {
        const std::string e = etroit(ext);
        for (const char* connue : {".com", ".exe", ".bat", ".cmd"})
            if (egal_ascii_sans_casse(e, connue)) extensions.push_back(std::move(ext));
    }

    auto essayer = [&](const std::wstring& base) -> std::optional<std::wstring> {
        if (avec_extension && est_fichier(base)) return base;
        for (const auto& ext : extensions)
            if (est_fichier(base + ext)) return base + ext;
        return std::nullopt;
    };

    if (separateur != std::wstring::npos) return essayer(nom);
    if (auto outil = outil_systeme(programme)) {
        if (est_fichier(*outil)) return outil;
        return std::nullopt;
    }
    // The system's folders before PATH, which a user may have put a folder
    // of their own in front of.
    std::vector<std::wstring> dossiers = {dossier_systeme(), dossier_windows()};
    if (const auto path = lire_variable("PATH"))
        for (auto& d : decouper(*path)) dossiers.push_back(std::move(d));
    for (const auto& d : dossiers) {
        if (d.empty()) continue;
        const bool barre = d.back() == L'\\' || d.back() == L'/';
        if (auto trouve = essayer(barre ? d + nom : d + L"\\" + nom)) return trouve;
    }
    return std::nullopt;
}


std::string chemin_pour_programme(std::string_view chemin) { return std::string(chemin); }

Resultat<ExecutionBrute> lancer_programme(std::string_view programme, const std::vector<std::string>& arguments) {
    // No file name holds a double quote; one would break the command line.
    if (programme.empty() || programme.find('"') != std::string_view::npos)
        return Erreur{texte_erreur_systeme(ERROR_INVALID_NAME)};
    const auto trouve = trouver_programme(programme);
    if (!trouve) return Erreur{texte_erreur_systeme(ERROR_FILE_NOT_FOUND)};

    std::wstring application = *trouve;
    std::string ligne;
    if (est_fichier_commandes(etroit(*trouve))) {
        // A batch file only runs through cmd.exe, which reads the line by its
        // own rules.
        application = dossier_systeme() + L"\\cmd.exe";
        auto l = ligne_commande_cmd(etroit(application), etroit(*trouve), arguments, anglais.load());
        if (!l) return Erreur{l.erreur()};
        ligne = std::move(l.valeur());
    } else {
        ligne = ligne_commande_windows(programme, arguments);
    }

    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Poignee entree_l, entree_e, sortie_l, sortie_e, erreur_l, erreur_e;
    if (!CreatePipe(&entree_l.h, &entree_e.h, &heritable, 0) || !CreatePipe(&sortie_l.h, &sortie_e.h, &heritable, 0) ||
        !CreatePipe(&erreur_l.h, &erreur_e.h, &heritable, 0))
        return Erreur{texte_erreur_systeme(GetLastError())};
    // The child gets the read end of an input pipe already closed at the
    // other end, and the write ends of the two output pipes.
    entree_e.fermer();
    SetHandleInformation(sortie_l.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(erreur_l.h, HANDLE_FLAG_INHERIT, 0);

    // Only these three handles go to the child, not the pipes other threads
    // may be making at the same moment.
    HANDLE heritees[3] = {entree_l.h, sortie_e.h, erreur_e.h};
    SIZE_T taille = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &taille);
    std::vector<unsigned char> attributs(taille);
    auto* liste = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributs.data());
    if (!InitializeProcThreadAttributeList(liste, 1, 0, &taille)) return Erreur{texte_erreur_systeme(GetLastError())};
    struct Liberation {
        LPPROC_THREAD_ATTRIBUTE_LIST l;
        ~Liberation() { DeleteProcThreadAttributeList(l); }
    } liberation{liste};
    if (!UpdateProcThreadAttribute(liste, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, heritees, sizeof heritees, nullptr,
                                   nullptr))
        return Erreur{texte_erreur_systeme(GetLastError())};

    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = entree_l.h;
    si.StartupInfo.hStdOutput = sortie_e.h;
    si.StartupInfo.hStdError = erreur_e.h;
    si.lpAttributeList = liste;
    std::wstring ligne_large = large(ligne);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(application.c_str(), ligne_large.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                        &si.StartupInfo, &pi))
        return Erreur{texte_erreur_systeme(GetLastError())};
    Poignee processus(pi.hProcess), fil(pi.hThread);
    entree_l.fermer();
    sortie_e.fermer();
    erreur_e.fermer();

    // Each pipe has its own reader, so that neither fills up and stalls the
    // child.
    ExecutionBrute r;
    std::thread lecteur([&] { r.erreurs = lire_tout(erreur_l.h); });
    r.sortie = lire_tout(sortie_l.h);
    lecteur.join();
    WaitForSingleObject(processus.h, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(processus.h, &code);
    r.code = code;
    r.sortie = texte_console(std::move(r.sortie));
    r.erreurs = texte_console(std::move(r.erreurs));
    return r;
}

}  // namespace tolvex
