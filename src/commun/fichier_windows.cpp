#include <windows.h>

#include <algorithm>
#include <system_error>

#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/fichier.hpp"

namespace tolvex {
namespace {

Erreur erreur_derniere() { return Erreur{texte_erreur_systeme(GetLastError())}; }

}  // namespace

Resultat<std::string> lire_fichier(std::string_view chemin) {
    HANDLE h = CreateFileW(chemin_natif(chemin).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return erreur_derniere();
    std::string contenu;
    char tampon[65536];
    for (;;) {
        DWORD lus = 0;
        if (!ReadFile(h, tampon, sizeof tampon, &lus, nullptr)) {
            Erreur e = erreur_derniere();
            CloseHandle(h);
            return e;
        }
        if (lus == 0) break;
        contenu.append(tampon, lus);
    }
    CloseHandle(h);
    return contenu;
}

Resultat<void> ecrire_fichier(std::string_view chemin, std::string_view octets) {
    HANDLE h = CreateFileW(chemin_natif(chemin).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return erreur_derniere();
    std::size_t fait = 0;
    while (fait < octets.size()) {
        const DWORD morceau = static_cast<DWORD>(std::min<std::size_t>(octets.size() - fait, 1u << 20));
        DWORD ecrits = 0;
        if (!WriteFile(h, octets.data() + fait, morceau, &ecrits, nullptr)) {
            Erreur e = erreur_derniere();
            CloseHandle(h);
            return e;
        }
        fait += ecrits;
    }
    // On the disk before the rename, so a power cut never leaves an empty file.
    if (!FlushFileBuffers(h)) {
        Erreur e = erreur_derniere();
        CloseHandle(h);
        return e;
    }
    CloseHandle(h);
    return {};
}

Resultat<void> renommer_remplacer(std::string_view depuis, std::string_view vers) {
    if (!MoveFileExW(chemin_natif(depuis).c_str(), chemin_natif(vers).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return erreur_derniere();
    return {};
}

EmpreinteFichier empreinte_fichier(std::string_view chemin) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExW(chemin_natif(chemin).c_str(), GetFileExInfoStandard, &a)) return {};
    const auto joindre = [](DWORD haut, DWORD bas) { return (std::uint64_t{haut} << 32) | bas; };
    return {true, joindre(a.nFileSizeHigh, a.nFileSizeLow),
            static_cast<std::int64_t>(joindre(a.ftLastWriteTime.dwHighDateTime, a.ftLastWriteTime.dwLowDateTime))};
}

bool existe(std::string_view chemin) {
    return GetFileAttributesW(chemin_natif(chemin).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void creer_dossiers(std::string_view chemin) {
    std::error_code ec;
    std::filesystem::create_directories(chemin_natif(chemin), ec);
}

}  // namespace tolvex
