#include <windows.h>
#include <winhttp.h>

#include <string>

#include "alertes/http.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"

namespace tolvex {
namespace {

// WinHTTP's codes (12000 and up) have their messages in winhttp.dll, not in
// the system table.
std::string texte_erreur_winhttp(DWORD code) {
    wchar_t tampon[1024];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             GetModuleHandleW(L"winhttp.dll"), code, 0, tampon, sizeof tampon / sizeof tampon[0],
                             nullptr);
    while (n > 0 && (tampon[n - 1] == L'\r' || tampon[n - 1] == L'\n' || tampon[n - 1] == L' ' || tampon[n - 1] == L'.'))
        --n;
    std::string texte = n ? etroit({tampon, n})
                          : std::string("Unknown error");
    return texte + " (os error " + std::to_string(code) + ")";
}

struct PoigneeHttp {
    HINTERNET h = nullptr;
    ~PoigneeHttp() {
        if (h) WinHttpCloseHandle(h);
    }
};

Erreur echec() { return Erreur{texte_erreur_winhttp(GetLastError())}; }

}  // namespace

Resultat<void> requete_post(std::string_view adresse, std::string_view corps, const ChampsHttp& entetes) {
    std::wstring url = large(adresse);
    URL_COMPONENTS parties{};
    parties.dwStructSize = sizeof parties;
    parties.dwSchemeLength = static_cast<DWORD>(-1);
    parties.dwHostNameLength = static_cast<DWORD>(-1);
    parties.dwUrlPathLength = static_cast<DWORD>(-1);
    parties.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parties)) return echec();
    if (parties.dwHostNameLength == 0) return Erreur{texte_erreur_winhttp(ERROR_WINHTTP_INVALID_URL)};
    const std::wstring hote(parties.lpszHostName, parties.dwHostNameLength);
    std::wstring chemin;
    if (parties.lpszUrlPath) chemin.assign(parties.lpszUrlPath, parties.dwUrlPathLength);
    if (parties.lpszExtraInfo) chemin.append(parties.lpszExtraInfo, parties.dwExtraInfoLength);
    // The extra part holds the fragment too, which is never sent: WinHTTP
    // would put it in the path as %23.
    if (const auto diese = chemin.find(L'#'); diese != std::wstring::npos) chemin.erase(diese);
    if (chemin.empty()) chemin = L"/";
    const bool securise = parties.nScheme == INTERNET_SCHEME_HTTPS;

    // No user agent of our own; the system's proxy settings apply.
    PoigneeHttp session{WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0)};
    if (!session.h) return echec();
    PoigneeHttp connexion{WinHttpConnect(session.h, hote.c_str(), parties.nPort, 0)};
    if (!connexion.h) return echec();
    PoigneeHttp requete{WinHttpOpenRequest(connexion.h, L"POST", chemin.c_str(), nullptr, WINHTTP_NO_REFERER,
                                       WINHTTP_DEFAULT_ACCEPT_TYPES, securise ? WINHTTP_FLAG_SECURE : 0)};
    if (!requete.h) return echec();
    // Redirections are not followed, as on the other platform: an answer
    // below 400 is the outcome.
    DWORD sans_redirection = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(requete.h, WINHTTP_OPTION_DISABLE_FEATURE, &sans_redirection, sizeof sans_redirection);

    std::wstring lignes;
    for (const auto& [nom, valeur] : entetes) lignes += large(nom + ": " + valeur) + L"\r\n";
    if (!WinHttpSendRequest(requete.h, lignes.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : lignes.c_str(),
                            lignes.empty() ? 0 : static_cast<DWORD>(-1), const_cast<char*>(corps.data()),
                            static_cast<DWORD>(corps.size()), static_cast<DWORD>(corps.size()), 0))
        return echec();
    if (!WinHttpReceiveResponse(requete.h, nullptr)) return echec();
    DWORD statut = 0, taille = sizeof statut;
    if (!WinHttpQueryHeaders(requete.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &statut, &taille, WINHTTP_NO_HEADER_INDEX))
        return echec();
    if (statut >= 400) return Erreur{texte_statut_http(static_cast<long>(statut))};
    return {};
}

}  // namespace tolvex
