// The Windows file services of the clean-up.
#include <windows.h>
#include <shellapi.h>
#include <winternl.h>

#include <memory>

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

DossierMenage::~DossierMenage() {
    if (poignee_ != invalide) CloseHandle(reinterpret_cast<HANDLE>(poignee_));
}

DossierMenage::DossierMenage(DossierMenage&& autre) noexcept : poignee_(autre.poignee_), montage_(autre.montage_) {
    autre.poignee_ = invalide;
}

DossierMenage& DossierMenage::operator=(DossierMenage&& autre) noexcept {
    if (this != &autre) {
        if (poignee_ != invalide) CloseHandle(reinterpret_cast<HANDLE>(poignee_));
        poignee_ = autre.poignee_;
        montage_ = autre.montage_;
        autre.poignee_ = invalide;
    }
    return *this;
}

namespace {

constexpr DWORD taille_tampon = 65'536;
constexpr DWORD partage_tout = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE poignee_de(const DossierMenage& d) { return reinterpret_cast<HANDLE>(d.poignee_); }

// NtCreateFile, taken from ntdll.dll at run time: the program imports only
// the usual system DLLs.
using FonctionNtCreateFile = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                              PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);

FonctionNtCreateFile nt_create_file() {
    static const auto f = reinterpret_cast<FonctionNtCreateFile>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCreateFile")));
    return f;
}

constexpr NTSTATUS statut_non_implemente = static_cast<NTSTATUS>(0xC0000002);  // STATUS_NOT_IMPLEMENTED

// nom opened relative to the folder handle, a reparse point opened as
// itself, never followed; the NTSTATUS.
NTSTATUS ouvrir_relatif(HANDLE dossier, const NatifMenage& nom, ACCESS_MASK acces, HANDLE& h) {
    h = INVALID_HANDLE_VALUE;
    const auto creer = nt_create_file();
    if (!creer) return statut_non_implemente;
    UNICODE_STRING u;
    u.Buffer = const_cast<PWSTR>(nom.c_str());
    u.Length = static_cast<USHORT>(nom.size() * sizeof(wchar_t));
    u.MaximumLength = u.Length;
    OBJECT_ATTRIBUTES oa;
    InitializeObjectAttributes(&oa, &u, OBJ_CASE_INSENSITIVE, dossier, nullptr);
    IO_STATUS_BLOCK io{};
    const NTSTATUS s = creer(&h, acces | SYNCHRONIZE, &oa, &io, nullptr, 0, partage_tout, FILE_OPEN,
                             FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT,
                             nullptr, 0);
    if (s < 0) h = INVALID_HANDLE_VALUE;
    return s;
}

// FileDispositionInfoEx and its flags (Windows 10 1607, ignore-read-only
// from 1809), which the headers give only for a newer target system.
constexpr auto classe_disposition_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD disposition_supprimer = 0x1;
constexpr DWORD disposition_posix = 0x2;
constexpr DWORD disposition_ignorer_lecture_seule = 0x10;
struct DispositionEx {
    DWORD drapeaux;
};

constexpr NTSTATUS statut_partage = static_cast<NTSTATUS>(0xC0000043);   // STATUS_SHARING_VIOLATION
constexpr NTSTATUS statut_acces_refuse = static_cast<NTSTATUS>(0xC0000022);  // STATUS_ACCESS_DENIED

bool lire_etiquette(HANDLE h, FILE_ATTRIBUTE_TAG_INFO& tag) {
    return GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) != FALSE;
}

// Whether the file open on h is the one the listing gave: its file ID is
// the same (when both are known). Where the system opens a link as its
// target instead of as itself, this is what tells a swap.
bool meme_fichier(HANDLE h, const EntreeMenage& entree) {
    if (entree.identite == 0) return true;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) return false;
    const std::uint64_t id = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id == entree.identite;
}

bool definir_attributs_poignee(HANDLE h, DWORD attributs) {
    FILE_BASIC_INFO b{};
    // Times left at 0 stay as they are; FILE_ATTRIBUTE_NORMAL stands for none.
    b.FileAttributes = attributs ? attributs : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(h, FileBasicInfo, &b, sizeof b) != FALSE;
}

bool disposer(HANDLE h, bool supprimer) {
    FILE_DISPOSITION_INFO d{static_cast<BOOLEAN>(supprimer)};
    return SetFileInformationByHandle(h, FileDispositionInfo, &d, sizeof d) != FALSE;
}

// Deletes what h is open on (with DELETE access); 0 or the system error.
// The name goes at once where the system has POSIX semantics. A read-only
// file goes through the ignore-read-only flag; only where the system lacks
// it is the attribute cleared, and then put back unless the file is gone
// for good: a hard link's other names keep the file, and its attributes.
DWORD effacer_poignee(HANDLE h, DWORD attributs, bool dossier) {
    DispositionEx ex{disposition_supprimer | disposition_posix | (dossier ? 0u : disposition_ignorer_lecture_seule)};
    if (SetFileInformationByHandle(h, classe_disposition_ex, &ex, sizeof ex)) return 0;
    DWORD e = GetLastError();
    const bool lecture_seule = !dossier && (attributs & FILE_ATTRIBUTE_READONLY);
    const bool sans_ex = e == ERROR_INVALID_PARAMETER || e == ERROR_NOT_SUPPORTED || e == ERROR_INVALID_FUNCTION ||
                         e == ERROR_CALL_NOT_IMPLEMENTED;
    if (!sans_ex && !(lecture_seule && e == ERROR_ACCESS_DENIED)) return e;

    if (!lecture_seule) return disposer(h, true) ? 0 : GetLastError();
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard)) return GetLastError();
    if (!definir_attributs_poignee(h, attributs & ~FILE_ATTRIBUTE_READONLY)) return GetLastError();
    const bool fait = disposer(h, true);
    e = fait ? 0 : GetLastError();
    if (fait && standard.NumberOfLinks <= 1) return 0;
    if (!definir_attributs_poignee(h, attributs) && fait) {
        // The other names would keep the file without its attribute: the
        // delete is called off instead.
        const DWORD raison = GetLastError();
        disposer(h, false);
        definir_attributs_poignee(h, attributs);
        return raison;
    }
    return e;
}

}  // namespace

Resultat<DossierMenage> ouvrir_depart(const NatifMenage& chemin) {
    // Without FILE_FLAG_OPEN_REPARSE_POINT: a link or junction at the
    // start is followed.
    HANDLE h = CreateFileW(chemin.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                           partage_tout, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return erreur_derniere();
    DossierMenage d;
    d.poignee_ = reinterpret_cast<std::intptr_t>(h);
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!lire_etiquette(h, tag)) return erreur_derniere();
    if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return Erreur{texte_erreur_systeme(ERROR_DIRECTORY)};
    return d;
}

std::optional<std::vector<EntreeMenage>> lister_entrees(const DossierMenage& dossier) {
    std::unique_ptr<unsigned char[]> tampon(new unsigned char[taille_tampon]());
    std::vector<EntreeMenage> entrees;
    FILE_INFO_BY_HANDLE_CLASS classe = FileIdBothDirectoryRestartInfo;
    bool premier = true;
    while (GetFileInformationByHandleEx(poignee_de(dossier), classe, tampon.get(), taille_tampon)) {
        classe = FileIdBothDirectoryInfo;
        premier = false;
        for (DWORD pos = 0;;) {
            const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(tampon.get() + pos);
            const std::size_t unites = info->FileNameLength / 2;
            const wchar_t* n = info->FileName;
            const bool point = (unites == 1 && n[0] == L'.') || (unites == 2 && n[0] == L'.' && n[1] == L'.');
            if (!point) {
                const std::int64_t fin = info->EndOfFile.QuadPart;
                const std::int64_t ecriture = info->LastWriteTime.QuadPart;
                entrees.push_back({NatifMenage(n, unites),
                                   {info->FileAttributes, fin > 0 ? static_cast<std::uint64_t>(fin) : 0,
                                    ecriture > 0 ? ecriture : 0},
                                   true, static_cast<std::uint64_t>(info->FileId.QuadPart)});
            }
            if (info->NextEntryOffset == 0) break;
            pos += info->NextEntryOffset;
        }
    }
    const DWORD e = GetLastError();
    // An empty drive root has no "." or "..": its first call finds
    // nothing. Any other end breaks the listing off; what was given stands.
    if (premier && e != ERROR_NO_MORE_FILES && e != ERROR_FILE_NOT_FOUND) return std::nullopt;
    return entrees;
}

SortEntree ouvrir_sous_dossier(const DossierMenage& parent, const EntreeMenage& entree, bool pour_retirer,
                                DossierMenage& sous) {
    const NatifMenage& nom = entree.nom;
    const ACCESS_MASK lire = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
    HANDLE h;
    NTSTATUS s = ouvrir_relatif(poignee_de(parent), nom, lire | (pour_retirer ? DELETE : 0), h);
    // Held open elsewhere without sharing deletion: walked, not removed.
    if (pour_retirer && (s == statut_partage || s == statut_acces_refuse))
        s = ouvrir_relatif(poignee_de(parent), nom, lire, h);
    if (s < 0) return SortEntree::echec;
    DossierMenage d;
    d.poignee_ = reinterpret_cast<std::intptr_t>(h);
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!lire_etiquette(h, tag)) return SortEntree::echec;
    // A junction or link by now: left alone, as those of the listing.
    if (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return SortEntree::laissee;
    if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !meme_fichier(h, entree)) return SortEntree::echec;
    sous = std::move(d);
    return SortEntree::faite;
}

SortEntree effacer_dans(const DossierMenage& dossier, const EntreeMenage& entree) {
    const NatifMenage& nom = entree.nom;
    HANDLE h;
    // The right to change attributes serves only where the system cannot
    // ignore the read-only one; it may be refused where deletion is not.
    NTSTATUS s = ouvrir_relatif(poignee_de(dossier), nom, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, h);
    if (s == statut_acces_refuse) s = ouvrir_relatif(poignee_de(dossier), nom, DELETE | FILE_READ_ATTRIBUTES, h);
    if (s < 0) return SortEntree::echec;
    Poignee garde(h);
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!lire_etiquette(h, tag)) return SortEntree::echec;
    if (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return SortEntree::laissee;
    if ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !meme_fichier(h, entree)) return SortEntree::echec;
    return effacer_poignee(h, tag.FileAttributes, false) == 0 ? SortEntree::faite : SortEntree::echec;
}

bool retirer_sous_dossier(const DossierMenage&, const NatifMenage&, DossierMenage& sous) {
    // Through the very handle the walk went through; fails while anything
    // is left inside, or when it was opened without the right to delete.
    const bool fait = sous.ouvert() && effacer_poignee(poignee_de(sous), 0, true) == 0;
    sous = DossierMenage();
    return fait;
}

Resultat<void> effacer_fichier(const NatifMenage& chemin) {
    DWORD acces = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
    HANDLE h = CreateFileW(chemin.c_str(), acces, partage_tout, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = CreateFileW(chemin.c_str(), DELETE | FILE_READ_ATTRIBUTES, partage_tout, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return erreur_derniere();
    Poignee garde(h);
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!lire_etiquette(h, tag)) return erreur_derniere();
    // A folder is no file to delete, even one reached through a link.
    if ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Erreur{texte_erreur_systeme(ERROR_ACCESS_DENIED)};
    if (const DWORD e = effacer_poignee(h, tag.FileAttributes, false)) return Erreur{texte_erreur_systeme(e)};
    return {};
}

namespace {

// A text the system writes into a buffer whose size it asks for: called
// again with more room while it does not fit; nothing on failure.
template <class Appel>
std::optional<std::wstring> lire_texte_systeme(Appel appel) {
    std::wstring t(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = appel(t.data(), static_cast<DWORD>(t.size()));
        if (n == 0) return std::nullopt;
        if (n < t.size()) {
            t.resize(n);
            return t;
        }
        t.resize(n + 1);
    }
}

}  // namespace

std::optional<std::string> chemin_reel(const DossierMenage& dossier) {
    const auto t = lire_texte_systeme([&](wchar_t* tampon, DWORD taille) {
        return GetFinalPathNameByHandleW(poignee_de(dossier), tampon, taille, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    });
    if (!t) return std::nullopt;
    return chemin_depuis_natif(*t);
}

std::string noms_longs(std::string_view chemin) {
    const NatifMenage natif = vers_natif_menage(chemin);
    const auto t = lire_texte_systeme(
        [&](wchar_t* tampon, DWORD taille) { return GetLongPathNameW(natif.c_str(), tampon, taille); });
    // Missing or not reachable: judged as written.
    if (!t) return std::string(chemin);
    return chemin_depuis_natif(*t);
}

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
