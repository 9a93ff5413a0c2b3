#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "alertes/processus.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/utf.hpp"
#include "demarrage/systeme.hpp"

namespace tolvex {
namespace {

struct Poignee {
    HANDLE h = nullptr;
    ~Poignee() { fermer(); }
    void fermer() {
        if (h) CloseHandle(h);
        h = nullptr;
    }
};

std::wstring large(std::string_view texte) {
    const std::u16string u = utf8_vers_utf16(texte);
    return std::wstring(u.begin(), u.end());
}

std::string lire_tout(HANDLE h) {
    std::string texte;
    char tampon[4096];
    DWORD lus = 0;
    while (ReadFile(h, tampon, sizeof tampon, &lus, nullptr) && lus > 0) texte.append(tampon, lus);
    return texte;
}

}  // namespace

SortieProcessus lancer_processus(std::string_view programme, const std::vector<std::string>& arguments) {
    SortieProcessus s;
    auto echec = [&s] {
        s.erreur_lancement = texte_erreur_systeme(GetLastError());
        return s;
    };
    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Poignee sortie_l, sortie_e, erreur_l, erreur_e;
    if (!CreatePipe(&sortie_l.h, &sortie_e.h, &heritable, 0) || !CreatePipe(&erreur_l.h, &erreur_e.h, &heritable, 0))
        return echec();
    SetHandleInformation(sortie_l.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(erreur_l.h, HANDLE_FLAG_INHERIT, 0);

    // The child inherits these two handles only, not the pipes that other
    // threads may be creating at the same moment.
    HANDLE heritees[2] = {sortie_e.h, erreur_e.h};
    SIZE_T taille = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &taille);
    std::vector<unsigned char> attributs(taille);
    auto* liste = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributs.data());
    if (!InitializeProcThreadAttributeList(liste, 1, 0, &taille)) return echec();
    struct Liberation {
        LPPROC_THREAD_ATTRIBUTE_LIST l;
        ~Liberation() { DeleteProcThreadAttributeList(l); }
    } liberation{liste};
    if (!UpdateProcThreadAttribute(liste, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, heritees, sizeof heritees, nullptr,
                                   nullptr))
        return echec();

    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = nullptr;  // no input
    si.StartupInfo.hStdOutput = sortie_e.h;
    si.StartupInfo.hStdError = erreur_e.h;
    si.lpAttributeList = liste;
    std::wstring ligne = large(construire_ligne_commande(programme, arguments));
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                        &si.StartupInfo, &pi))
        return echec();
    Poignee processus{pi.hProcess}, fil{pi.hThread};
    sortie_e.fermer();
    erreur_e.fermer();

    // Both pipes are drained together so that neither fills up.
    std::thread vidange([&] { s.sortie = lire_tout(sortie_l.h); });
    s.erreurs = lire_tout(erreur_l.h);
    vidange.join();
    WaitForSingleObject(processus.h, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(processus.h, &code);
    s.code = code;
    return s;
}

}  // namespace tolvex
