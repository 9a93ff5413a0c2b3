/*
 * Finds the helper from the running program's own path, whatever the working directory.
 */
#include <windows.h>

#include <string>

#include "aide.hpp"
#include "commun/utf.hpp"

namespace tolvex::test {

std::string chemin_aide_sortie() {
    wchar_t tampon[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, tampon, sizeof tampon / sizeof tampon[0]);
    std::u16string chemin(reinterpret_cast<const char16_t*>(tampon), n);
    chemin.erase(chemin.find_last_of(u'\\') + 1);
    return utf16_vers_utf8(chemin) + "aide_sortie.exe";
}

std::string sortie_non_utf8() { return "été"; }

}  // namespace tolvex::test
