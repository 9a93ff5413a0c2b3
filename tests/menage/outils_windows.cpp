#include <windows.h>

#include <gtest/gtest.h>

#include "outils.hpp"

namespace tolvex::essai_menage {

void fixer_ecriture(const fs::path& fichier, std::int64_t t) {
    HANDLE h = CreateFileW(fichier.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // FILETIME holds two 32-bit halves: t = 0x100000002 gives low 2 and high 1.
    FILETIME ft{static_cast<DWORD>(t & 0xFFFFFFFF), static_cast<DWORD>(static_cast<std::uint64_t>(t) >> 32)};
    const BOOL ok = SetFileTime(h, nullptr, nullptr, &ft);
    // Closed before the check, because a failed ASSERT leaves the function at once.
    CloseHandle(h);
    ASSERT_TRUE(ok);
}

bool outils_systeme_remplacables() { return false; }

bool systeme_nomme_ses_dossiers() { return true; }

char separateur_path() { return ';'; }

// The build gives a Unix path; under Wine, Z: is the Unix root.
std::string chemin_sonde() {
    std::string s = TOLVEX_SONDE;
    if (!s.empty() && s[0] == '/') s = "Z:" + s;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}
std::string chemin_sonde_natif() { return chemin_sonde(); }

std::string chemin_donne(const Arbre& a, std::string_view rel) { return a.chemin(rel); }

std::string nom_doublure(std::string_view programme) {
    std::string n(programme);
    // "cargo" becomes "cargo.exe"; the size test keeps the subtraction from wrapping on short
    // names.
    if (n.size() < 4 || n.compare(n.size() - 4, 4, ".exe") != 0) n += ".exe";
    return n;
}

}  // namespace tolvex::essai_menage
