// The Windows file services of the clean-up.
#include <windows.h>
#include <shellapi.h>

#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"
#include "menage/plateforme.hpp"

namespace tolvex {
namespace {

Erreur erreur_derniere() { return Erreur{texte_erreur_systeme(GetLastError())}; }

std::int64_t temps_fichier(const FILETIME& t) {
    const std::uint64_t v = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return v > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(v);
}

std::uint64_t taille_de(DWORD haut, DWORD bas) { return (static_cast<std::uint64_t>(haut) << 32) | bas; }

}  // namespace

NatifMenage vers_natif_menage(std::string_view chemin) { return chemin_natif(chemin).native(); }

NatifMenage joindre_natif(const NatifMenage& dossier, const NatifMenage& nom) {
    NatifMenage s = dossier;
    if (s.empty() || s.back() != L'\\') s.push_back(L'\\');
    s += nom;
    return s;
}

std::string nom_en_texte(const NatifMenage& nom) {
    return etroit(nom);
}

Resultat<AttributsFichier> lire_attributs(const NatifMenage& chemin, bool suivre_lien) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(chemin.c_str(), GetFileExInfoStandard, &d)) return erreur_derniere();
    AttributsFichier a{d.dwFileAttributes, taille_de(d.nFileSizeHigh, d.nFileSizeLow), temps_fichier(d.ftLastWriteTime)};
    if (!suivre_lien || !a.reparse()) return a;

    // Opening follows the link to what it names.
    HANDLE h = CreateFileW(chemin.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return erreur_derniere();
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL lu = GetFileInformationByHandle(h, &info);
    const DWORD erreur = GetLastError();
    CloseHandle(h);
    if (!lu) return Erreur{texte_erreur_systeme(erreur)};
    return AttributsFichier{info.dwFileAttributes, taille_de(info.nFileSizeHigh, info.nFileSizeLow),
                            temps_fichier(info.ftLastWriteTime)};
}

Resultat<AttributsFichier> lire_attributs_entree(const NatifMenage&, const NatifMenage& chemin) {
    return lire_attributs(chemin, false);
}

std::optional<std::vector<NatifMenage>> lister_noms(const NatifMenage& dossier) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileExW(joindre_natif(dossier, L"*").c_str(), FindExInfoBasic, &d, FindExSearchNameMatch,
                                nullptr, FIND_FIRST_EX_LARGE_FETCH);
    std::vector<NatifMenage> noms;
    if (h == INVALID_HANDLE_VALUE) {
        // A drive root has no "." or "..": empty, it yields nothing.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return noms;
        return std::nullopt;
    }
    do {
        const wchar_t* n = d.cFileName;
        if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
        noms.emplace_back(n);
    } while (FindNextFileW(h, &d));
    // Any end but ERROR_NO_MORE_FILES breaks the listing off; what was given
    // still stands.
    FindClose(h);
    return noms;
}

Resultat<void> definir_attributs(const NatifMenage& chemin, std::uint32_t attributs) {
    // FILE_ATTRIBUTE_NORMAL stands for no attribute at all.
    if (!SetFileAttributesW(chemin.c_str(), attributs ? attributs : FILE_ATTRIBUTE_NORMAL)) return erreur_derniere();
    return {};
}

Resultat<void> effacer_fichier(const NatifMenage& chemin) {
    if (!DeleteFileW(chemin.c_str())) return erreur_derniere();
    return {};
}

bool retirer_dossier(const NatifMenage& chemin) { return RemoveDirectoryW(chemin.c_str()) != 0; }

std::uint32_t vider_corbeille(std::string_view racine) {
    const std::u16string r = utf8_vers_utf16(racine);
    const std::wstring w(r.begin(), r.end());
    return static_cast<std::uint32_t>(
        SHEmptyRecycleBinW(nullptr, w.c_str(), SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND));
}

std::int64_t heure_fichier_actuelle() {
    FILETIME t;
    GetSystemTimePreciseAsFileTime(&t);
    return temps_fichier(t);
}

}  // namespace tolvex
