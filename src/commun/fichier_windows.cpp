#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <system_error>
#include <vector>

#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/fichier.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"

namespace tolvex {
namespace {

Erreur erreur_derniere() { return Erreur{texte_erreur_systeme(GetLastError())}; }

// A reparse point at the name (a link, a junction) opened as itself and
// removed: never what it leads to. Anything else is left for the rename
// below to replace. 0 or the system error.
DWORD retirer_reparse(const std::wstring& natif) {
    HANDLE h = CreateFileW(natif.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? 0 : e;
    }
    Poignee garde(h);
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag)) return GetLastError();
    if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return 0;
    FILE_DISPOSITION_INFO d{TRUE};
    return SetFileInformationByHandle(h, FileDispositionInfo, &d, sizeof d) ? 0 : GetLastError();
}

// FileRenameInfoEx (Windows 10 1607), which the headers give only for a
// newer target system.
constexpr auto classe_renommage_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// The file open on h takes the name natif, replacing what stands there as
// a name: a hard link or a link to a file goes, what it names stays. With
// posix, even a file that a reader holds open (shared for deletion) is
// replaced, which Windows 10 does only with POSIX semantics.
bool renommer_poignee(HANDLE h, const std::wstring& natif, bool posix = false) {
    const DWORD octets = static_cast<DWORD>(natif.size() * sizeof(wchar_t));
    std::vector<unsigned char> tampon(sizeof(FILE_RENAME_INFO) + octets);
    auto* r = reinterpret_cast<FILE_RENAME_INFO*>(tampon.data());
    if (posix)
        r->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    else
        r->ReplaceIfExists = TRUE;
    r->RootDirectory = nullptr;
    r->FileNameLength = octets;
    std::memcpy(r->FileName, natif.data(), octets);
    return SetFileInformationByHandle(h, posix ? classe_renommage_ex : FileRenameInfo, r,
                                      static_cast<DWORD>(tampon.size())) != FALSE;
}

void abandonner(HANDLE h) {
    FILE_DISPOSITION_INFO d{TRUE};
    SetFileInformationByHandle(h, FileDispositionInfo, &d, sizeof d);
    CloseHandle(h);
}

}  // namespace

LectureFichier lire_fichier(std::string_view chemin, std::uint64_t taille_max) {
    LectureFichier l;
    const auto echec = [&](DWORD code) {
        l.issue = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? LectureFichier::Issue::absent
                                                                              : LectureFichier::Issue::echec;
        if (l.issue == LectureFichier::Issue::echec) l.erreur = texte_erreur_systeme(code);
        l.contenu.clear();
        return l;
    };
    HANDLE h = CreateFileW(chemin_natif(chemin).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return echec(GetLastError());
    struct Fermeture {
        HANDLE h;
        ~Fermeture() { CloseHandle(h); }
    } garde{h};
    LARGE_INTEGER taille{};
    if (!GetFileSizeEx(h, &taille)) return echec(GetLastError());
    if (taille.QuadPart > 0 && static_cast<std::uint64_t>(taille.QuadPart) > taille_max) {
        l.issue = LectureFichier::Issue::trop_grand;
        return l;
    }
    try {
        if (taille.QuadPart > 0) l.contenu.reserve(static_cast<std::size_t>(taille.QuadPart));
        char tampon[65536];
        for (;;) {
            DWORD lus = 0;
            if (!ReadFile(h, tampon, sizeof tampon, &lus, nullptr)) return echec(GetLastError());
            if (lus == 0) break;
            // A file that grew since its size was read.
            if (l.contenu.size() + lus > taille_max) {
                l.contenu = {};
                l.issue = LectureFichier::Issue::trop_grand;
                return l;
            }
            l.contenu.append(tampon, lus);
        }
    } catch (const std::bad_alloc&) {
        l.contenu = {};
        l.issue = LectureFichier::Issue::trop_grand;
        return l;
    }
    l.issue = LectureFichier::Issue::lu;
    return l;
}

Resultat<void> ecrire_fichier(std::string_view chemin, std::string_view octets) {
    const std::wstring natif = chemin_natif(chemin).native();
    // The write lands in a file this save made, never in what a link or
    // another name of a file leads to: made new under a name of its own,
    // then given the name through its handle.
    if (const DWORD e = retirer_reparse(natif)) return Erreur{texte_erreur_systeme(e)};
    static std::atomic<std::uint64_t> compteur{0};
    const std::wstring neuf = natif + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++compteur);
    HANDLE h = CreateFileW(neuf.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return erreur_derniere();
    if (!renommer_poignee(h, natif)) {
        Erreur e = erreur_derniere();
        abandonner(h);
        return e;
    }
    std::size_t fait = 0;
    while (fait < octets.size()) {
        const DWORD morceau = static_cast<DWORD>(std::min<std::size_t>(octets.size() - fait, 1u << 20));
        DWORD ecrits = 0;
        if (!WriteFile(h, octets.data() + fait, morceau, &ecrits, nullptr)) {
            Erreur e = erreur_derniere();
            abandonner(h);
            return e;
        }
        fait += ecrits;
    }
    // On the disk before the rename, so a power cut never leaves an empty file.
    if (!FlushFileBuffers(h)) {
        Erreur e = erreur_derniere();
        abandonner(h);
        return e;
    }
    CloseHandle(h);
    return {};
}

namespace {

// The rename that replaces a file a reader holds open (lire_fichier shares
// it for deletion).
bool renommer_posix(const std::wstring& depuis, const std::wstring& vers) {
    HANDLE h = CreateFileW(depuis.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    Poignee garde(h);
    return renommer_poignee(h, vers, true);
}

}  // namespace

Resultat<void> renommer_remplacer(std::string_view depuis, std::string_view vers) {
    const std::wstring source = chemin_natif(depuis).native();
    const std::wstring cible = chemin_natif(vers).native();
    if (renommer_posix(source, cible)) return {};
    // Where the system lacks that form (before Windows 10, other file
    // systems, Wine), a reader holding the target makes the plain rename
    // fail for the moment of its read: tried again for a short while.
    constexpr int essais = 40;
    for (int essai = 1;; ++essai) {
        if (MoveFileExW(source.c_str(), cible.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
        const DWORD e = GetLastError();
        if ((e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION) || essai == essais)
            return Erreur{texte_erreur_systeme(e)};
        Sleep(5);
    }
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

Resultat<void> supprimer_fichier(std::string_view chemin) {
    if (!DeleteFileW(chemin_natif(chemin).c_str())) return erreur_derniere();
    return {};
}

std::vector<std::string> noms_du_dossier(std::string_view dossier) {
    std::vector<std::string> noms;
    std::wstring motif = chemin_natif(dossier).native();
    if (motif.empty() || motif.back() != L'\\') motif.push_back(L'\\');
    motif.push_back(L'*');
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileExW(motif.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) return noms;
    do {
        const std::wstring_view nom = d.cFileName;
        std::string texte = utf16_vers_utf8(std::u16string(nom.begin(), nom.end()));
        if (nom_simple(texte)) noms.push_back(std::move(texte));
    } while (FindNextFileW(h, &d));
    FindClose(h);
    return noms;
}

std::string texte_nom_refuse() { return texte_erreur_systeme(ERROR_INVALID_NAME); }

namespace {

bool reparse_ou_absent(const std::wstring& natif) {
    const DWORD a = GetFileAttributesW(natif.c_str());
    return a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_REPARSE_POINT) || !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::optional<DossierTenu> DossierTenu::ouvrir(std::string_view chemin) {
    const std::wstring natif = chemin_natif(chemin).native();
    if (reparse_ou_absent(natif)) return std::nullopt;
    // Opened as itself, and without FILE_SHARE_DELETE: while held, the
    // folder cannot be renamed away for a link to take its name.
    HANDLE h = CreateFileW(natif.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    DossierTenu d(reinterpret_cast<std::intptr_t>(h), std::string(chemin));
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) ||
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // Where a system opens a link as what it names (Wine does so with POSIX
    // links), the path still tells it, and now no longer changes.
    if (reparse_ou_absent(natif)) return std::nullopt;
    return d;
}

DossierTenu::~DossierTenu() {
    if (poignee_ != 0) CloseHandle(reinterpret_cast<HANDLE>(poignee_));
}

DossierTenu::DossierTenu(DossierTenu&& autre) noexcept : poignee_(autre.poignee_), chemin_(std::move(autre.chemin_)) {
    autre.poignee_ = 0;
}

std::vector<std::string> DossierTenu::noms() const { return noms_du_dossier(chemin_); }

std::optional<std::int64_t> DossierTenu::secondes_depuis_ecriture(std::string_view nom) const {
    if (!nom_simple(nom)) return std::nullopt;
    // A link's own attributes, not its target's.
    return tolvex::secondes_depuis_ecriture(joindre_chemin(chemin_, nom));
}

Resultat<void> DossierTenu::supprimer(std::string_view nom) const {
    if (!nom_simple(nom)) return Erreur{texte_nom_refuse()};
    // DeleteFileW removes a link as itself.
    return supprimer_fichier(joindre_chemin(chemin_, nom));
}

std::optional<std::int64_t> secondes_depuis_ecriture(std::string_view chemin) {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(chemin_natif(chemin).c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
    FILETIME maintenant;
    GetSystemTimeAsFileTime(&maintenant);
    const auto en_64 = [](const FILETIME& f) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
    };
    // FILETIME counts 100 ns units.
    return (en_64(maintenant) - en_64(a.ftLastWriteTime)) / 10'000'000;
}

}  // namespace tolvex
