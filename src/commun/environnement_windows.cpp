/*
 * Reads and changes the process environment through the wide Windows calls, converting names and
 * values between UTF-8 and UTF-16. A single read refuses invalid UTF-16, whereas the listing
 * converts values without that check.
 */
#include <windows.h>

#include "commun/environnement.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"

namespace tolvex {
namespace {

// A high surrogate must be followed at once by a low one, and the pair is skipped together; a low
// one met alone is invalid.
bool utf16_valide(const wchar_t* t, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] >= 0xD800 && t[i] <= 0xDBFF) {
            if (i + 1 >= n || t[i + 1] < 0xDC00 || t[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (t[i] >= 0xDC00 && t[i] <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> lire_variable(std::string_view nom) {
    const std::wstring n = large(nom);
    // This size counts the terminating null, so a variable set to an empty text gives 1 and is not
    // mistaken for an unset one. The second call returns the length without the null, which the
    // resize then drops.
    DWORD taille = GetEnvironmentVariableW(n.c_str(), nullptr, 0);
    if (taille == 0) return std::nullopt;
    std::wstring valeur(taille, L'\0');
    taille = GetEnvironmentVariableW(n.c_str(), valeur.data(), taille);
    valeur.resize(taille);
    if (!utf16_valide(valeur.data(), valeur.size())) return std::nullopt;
    return utf16_vers_utf8(std::u16string(valeur.begin(), valeur.end()));
}

void definir_variable(std::string_view nom, std::string_view valeur) {
    SetEnvironmentVariableW(large(nom).c_str(), large(valeur).c_str());
}

// A null value removes the variable, where an empty text would set it to empty.
void effacer_variable(std::string_view nom) { SetEnvironmentVariableW(large(nom).c_str(), nullptr); }

std::vector<std::pair<std::string, std::string>> variables_environnement() {
    std::vector<std::pair<std::string, std::string>> liste;
    wchar_t* bloc = GetEnvironmentStringsW();
    if (!bloc) return liste;
    // The block is a run of null-terminated entries closed by an empty one.
    for (const wchar_t* e = bloc; *e; e += wcslen(e) + 1) {
        // Entries such as "=C:=C:\x" hold the current folders per drive.
        const wchar_t* egal = wcschr(e + 1, L'=');
        if (!egal || e[0] == L'=') continue;
        liste.emplace_back(utf16_vers_utf8(std::u16string(e, egal)),
                           utf16_vers_utf8(std::u16string(egal + 1, egal + wcslen(egal))));
    }
    FreeEnvironmentStringsW(bloc);
    return liste;
}

void preparer_environnement() {}

}  // namespace tolvex
