#pragma once
// Windows only, for the Windows members of the platform pairs: wide strings
// (UTF-16 there) and a kernel handle closed when it goes out of scope.
#include <windows.h>

#include <string>
#include <string_view>

#include "commun/utf.hpp"

namespace tolvex {

inline std::wstring large(std::string_view texte) {
    const std::u16string u = utf8_vers_utf16(texte);
    return std::wstring(u.begin(), u.end());
}

inline std::string etroit(std::wstring_view texte) {
    return utf16_vers_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(texte.data()), texte.size()));
}

// What a console program wrote to a pipe, as UTF-8: output that is valid
// UTF-8 (PowerShell's, once switched) stays as it is; other output is in the
// OEM code page that console programs write in (850 on a French system).
inline std::string texte_console(std::string octets) {
    if (octets.empty() || est_utf8_valide(octets) || octets.size() > 0x7FFFFFFF) return octets;
    const UINT page = GetOEMCP();
    const int taille = static_cast<int>(octets.size());
    const int n = MultiByteToWideChar(page, 0, octets.data(), taille, nullptr, 0);
    if (n <= 0) return octets;
    std::wstring texte(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(page, 0, octets.data(), taille, texte.data(), n);
    return etroit(texte);
}

// A folder the system names through one of its Get...DirectoryW calls;
// empty when it does not say.
inline std::wstring dossier_donne(UINT(WINAPI* demander)(LPWSTR, UINT)) {
    wchar_t tampon[MAX_PATH + 1];
    const UINT n = demander(tampon, MAX_PATH + 1);
    return n > 0 && n <= MAX_PATH ? std::wstring(tampon, n) : std::wstring();
}

// The system folder (System32).
inline std::wstring dossier_systeme() { return dossier_donne(GetSystemDirectoryW); }
// The Windows folder, and the one shared by every session, which the first
// is not on a session host for a program not marked Terminal Server aware.
inline std::wstring dossier_windows() { return dossier_donne(GetWindowsDirectoryW); }
inline std::wstring dossier_windows_partage() { return dossier_donne(GetSystemWindowsDirectoryW); }

struct Poignee {
    HANDLE h = nullptr;
    Poignee() = default;
    explicit Poignee(HANDLE v) : h(v) {}
    Poignee(const Poignee&) = delete;
    Poignee& operator=(const Poignee&) = delete;
    ~Poignee() { fermer(); }
    void fermer() {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = nullptr;
    }
};

}  // namespace tolvex
