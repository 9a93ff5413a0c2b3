/*
 * Fetches the last error code and its message from Windows.
 */
#include <windows.h>

#include "commun/erreur_systeme.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"

namespace tolvex {

std::uint32_t derniere_erreur_systeme() { return GetLastError(); }

std::string message_systeme(std::uint32_t code) {
    wchar_t tampon[1024];
    // No arguments are passed, so inserts such as %1 must be left as they are.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, tampon,
                             sizeof tampon / sizeof tampon[0], nullptr);
    while (n > 0 && (tampon[n - 1] == L'\r' || tampon[n - 1] == L'\n' || tampon[n - 1] == L' ')) --n;
    // Reached when the code has no message, or one made only of the characters trimmed above.
    if (n == 0) return "Unknown error";
    return etroit({tampon, n});
}

}  // namespace tolvex
