// The Windows file services of the clean-up.
#include <windows.h>
#include <aclapi.h>
#include <shellapi.h>
#include <winioctl.h>
#include <winternl.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"
#include "menage/plateforme.hpp"
#include "systeme/systeme.hpp"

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

// Whether the file open on h still has the size and last write the listing
// gave, by which the walk's filters judged it: rewritten in place, it keeps
// its file ID.
bool meme_etat(HANDLE h, const EntreeMenage& entree) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) return false;
    return taille_de(info.nFileSizeHigh, info.nFileSizeLow) == entree.attributs.taille &&
           temps_fichier(info.ftLastWriteTime) == entree.attributs.ecriture;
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

namespace {

// What effacer_entree gives for a reparse point it was not to delete.
constexpr DWORD entree_laissee = 0xFFFFFFFF;

DWORD erreur_de_statut(NTSTATUS s) {
    using Fonction = ULONG(NTAPI*)(NTSTATUS);
    static const auto f = reinterpret_cast<Fonction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlNtStatusToDosError")));
    return f ? f(s) : ERROR_GEN_FAILURE;
}

// Deletes the entry of the listing through its folder's handle, after
// checking on its own handle that it is no folder and still the one the
// listing gave. The single file of a start (fichier_seul) goes whatever its
// size and age, and a link there goes itself; in a walk a reparse point is
// left (entree_laissee) and a file whose size or last write changed since
// the listing fails, the filters having judged the old one. 0 or the
// system error.
DWORD effacer_entree(HANDLE dossier, const EntreeMenage& entree, bool fichier_seul) {
    const NatifMenage& nom = entree.nom;
    HANDLE h;
    // The right to change attributes serves only where the system cannot
    // ignore the read-only one; it may be refused where deletion is not.
    NTSTATUS s = ouvrir_relatif(dossier, nom, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, h);
    if (s == statut_acces_refuse) s = ouvrir_relatif(dossier, nom, DELETE | FILE_READ_ATTRIBUTES, h);
    if (s < 0) return erreur_de_statut(s);
    Poignee garde(h);
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!lire_etiquette(h, tag)) return GetLastError();
    const bool reparse = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (reparse && !fichier_seul) return entree_laissee;
    // A folder is no file to delete, even one reached through a link.
    if ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !reparse) return ERROR_ACCESS_DENIED;
    if (!meme_fichier(h, entree)) return ERROR_FILE_INVALID;
    if (!fichier_seul && !meme_etat(h, entree)) return ERROR_FILE_INVALID;
    return effacer_poignee(h, tag.FileAttributes, false);
}

}  // namespace

SortEntree effacer_dans(const DossierMenage& dossier, const EntreeMenage& entree) {
    const DWORD e = effacer_entree(poignee_de(dossier), entree, false);
    return e == 0 ? SortEntree::faite : e == entree_laissee ? SortEntree::laissee : SortEntree::echec;
}

bool retirer_sous_dossier(const DossierMenage&, const NatifMenage&, DossierMenage& sous) {
    // Through the very handle the walk went through; fails while anything
    // is left inside, or when it was opened without the right to delete.
    const bool fait = sous.ouvert() && effacer_poignee(poignee_de(sous), 0, true) == 0;
    sous = DossierMenage();
    return fait;
}

namespace {

// Windows follows at most this many reparse points in one path.
constexpr int liens_max = 63;

using FonctionNtQueryDirectoryFile = NTSTATUS(NTAPI*)(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                                      FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);
constexpr auto classe_id_both = static_cast<FILE_INFORMATION_CLASS>(37);  // FileIdBothDirectoryInformation

// The entry nom of the folder as its listing gives it, and its reparse tag
// (0 when the listing gives none); 0 or the system error. Asked on a
// handle of its own, since the system keeps the first name asked on a
// handle for every later question. The listing is what tells a link under
// Wine, which opens one as its target even when told not to.
DWORD chercher_entree(HANDLE dossier, const NatifMenage& nom, EntreeMenage& e, DWORD& etiquette) {
    static const auto chercher = reinterpret_cast<FonctionNtQueryDirectoryFile>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryDirectoryFile")));
    if (!chercher) return ERROR_CALL_NOT_IMPLEMENTED;
    HANDLE h;
    const NTSTATUS o = ouvrir_relatif(dossier, NatifMenage(), FILE_LIST_DIRECTORY, h);
    if (o < 0) return erreur_de_statut(o);
    Poignee garde(h);
    alignas(8) unsigned char tampon[sizeof(FILE_ID_BOTH_DIR_INFO) + 2 * 512];
    UNICODE_STRING u;
    u.Buffer = const_cast<PWSTR>(nom.c_str());
    u.Length = static_cast<USHORT>(nom.size() * sizeof(wchar_t));
    u.MaximumLength = u.Length;
    IO_STATUS_BLOCK io{};
    const NTSTATUS s = chercher(h, nullptr, nullptr, nullptr, &io, tampon, sizeof tampon, classe_id_both, TRUE, &u, TRUE);
    if (s < 0) return erreur_de_statut(s);
    const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(tampon);
    const std::int64_t fin = info->EndOfFile.QuadPart;
    const std::int64_t ecriture = info->LastWriteTime.QuadPart;
    e = {nom,
         {info->FileAttributes, fin > 0 ? static_cast<std::uint64_t>(fin) : 0, ecriture > 0 ? ecriture : 0},
         true,
         static_cast<std::uint64_t>(info->FileId.QuadPart)};
    // For a reparse point the listing gives its tag in place of the size of
    // its extended attributes.
    etiquette = (info->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? info->EaSize : 0;
    return 0;
}

// The entry nom as its own handle h gives it.
bool entree_de_poignee(HANDLE h, const NatifMenage& nom, EntreeMenage& e) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) return false;
    e = {nom,
         {info.dwFileAttributes, taille_de(info.nFileSizeHigh, info.nFileSizeLow), temps_fichier(info.ftLastWriteTime)},
         true,
         (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

// The SID S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464
// of TrustedInstaller, which owns the system's own files.
bool est_trusted_installer(PSID sid) {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID ti = nullptr;
    if (!AllocateAndInitializeSid(&nt, 6, 80, 956008885u, 3418522649u, 1831038044u, 1853292631u, 2271478464u, 0, 0,
                                  &ti))
        return false;
    const bool egal = EqualSid(sid, ti) != FALSE;
    FreeSid(ti);
    return egal;
}

bool est_utilisateur_du_processus(PSID sid) {
    HANDLE jeton;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jeton)) return false;
    Poignee garde(jeton);
    alignas(8) unsigned char tampon[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    DWORD n = 0;
    if (!GetTokenInformation(jeton, TokenUser, tampon, sizeof tampon, &n)) return false;
    return EqualSid(sid, reinterpret_cast<const TOKEN_USER*>(tampon)->User.Sid) != FALSE;
}

// Whether the link open on h (with READ_CONTROL) was made by an
// administrator: its owner is Administrators, SYSTEM or TrustedInstaller,
// or, for a process that is not elevated, its own user.
bool cree_par_administrateur(HANDLE h) {
    PSID proprietaire = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &proprietaire, nullptr, nullptr, nullptr,
                        &sd) != ERROR_SUCCESS)
        return false;
    const bool admin = IsWellKnownSid(proprietaire, WinBuiltinAdministratorsSid) ||
                       IsWellKnownSid(proprietaire, WinLocalSystemSid) || est_trusted_installer(proprietaire) ||
                       (!est_administrateur() && est_utilisateur_du_processus(proprietaire));
    LocalFree(sd);
    return admin;
}

constexpr DWORD etiquette_jonction = 0xA0000003;  // IO_REPARSE_TAG_MOUNT_POINT
constexpr DWORD etiquette_lien = 0xA000000C;      // IO_REPARSE_TAG_SYMLINK
constexpr ULONG lien_relatif = 1;                 // SYMLINK_FLAG_RELATIVE

// The target of the junction or symbolic link open on h, as a native path
// with the long-path prefix, or relative to the link's folder; 0 or the
// system error.
DWORD lire_cible(HANDLE h, std::wstring& cible, bool& relatif) {
    std::unique_ptr<unsigned char[]> tampon(new unsigned char[MAXIMUM_REPARSE_DATA_BUFFER_SIZE]());
    DWORD n = 0;
    if (!DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, tampon.get(), MAXIMUM_REPARSE_DATA_BUFFER_SIZE, &n,
                         nullptr))
        return GetLastError();
    const unsigned char* t = tampon.get();
    DWORD etiquette;
    std::memcpy(&etiquette, t, sizeof etiquette);
    // After the tag, the length and a reserved word come the offset and
    // length of the substitute name; a symbolic link has its flags before
    // the names.
    std::size_t debut_noms;
    ULONG drapeaux = 0;
    if (etiquette == etiquette_jonction) {
        debut_noms = 16;
    } else if (etiquette == etiquette_lien) {
        debut_noms = 20;
        std::memcpy(&drapeaux, t + 16, sizeof drapeaux);
    } else {
        return ERROR_CANT_RESOLVE_FILENAME;
    }
    USHORT decalage, longueur;
    std::memcpy(&decalage, t + 8, sizeof decalage);
    std::memcpy(&longueur, t + 10, sizeof longueur);
    if (debut_noms + decalage + longueur > n) return ERROR_INVALID_REPARSE_DATA;
    cible.assign(longueur / 2, L'\0');
    std::memcpy(cible.data(), t + debut_noms + decalage, longueur / 2 * 2);
    relatif = (drapeaux & lien_relatif) != 0;
    // An NT path of the object manager's DOS devices: the same as the
    // long-path prefix.
    if (!relatif && cible.rfind(L"\\??\\", 0) == 0) cible[1] = L'\\';
    return 0;
}

// A native path split into its root (such as \\?\C:\, \\?\UNC\srv\share\ or
// \\?\Volume{...}\) and the rest; false when it has none of those.
bool separer_racine(const std::wstring& w, std::wstring& racine, std::wstring& reste) {
    std::wstring p = w;
    if (p.rfind(L"\\\\?\\", 0) != 0) {
        if (p.rfind(L"\\\\", 0) != 0) return false;
        p = L"\\\\?\\UNC\\" + p.substr(2);
    }
    const bool unc = p.size() >= 8 && _wcsnicmp(p.c_str() + 4, L"UNC\\", 4) == 0;
    std::size_t pos = unc ? 8 : 4;
    for (int composants = unc ? 2 : 1; composants > 0; --composants) {
        const std::size_t barre = p.find(L'\\', pos);
        if (barre == pos) return false;
        if (barre == std::wstring::npos) {
            if (composants > 1) return false;
            p += L'\\';
            pos = p.size();
            break;
        }
        pos = barre + 1;
    }
    racine = p.substr(0, pos);
    reste = p.substr(pos);
    return true;
}

// The names of a path between its backslashes, last first: a stack whose
// next name is at the back.
void empiler_noms(const std::wstring& chemin, std::vector<std::wstring>& pile) {
    std::vector<std::wstring> noms;
    std::size_t debut = 0;
    while (debut <= chemin.size()) {
        std::size_t fin = chemin.find(L'\\', debut);
        if (fin == std::wstring::npos) fin = chemin.size();
        if (fin > debut) noms.push_back(chemin.substr(debut, fin - debut));
        debut = fin + 1;
    }
    pile.insert(pile.end(), std::make_move_iterator(noms.rbegin()), std::make_move_iterator(noms.rend()));
}

DossierMenage ouvrir_racine(const std::wstring& racine) {
    DossierMenage d;
    HANDLE h = CreateFileW(racine.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                           partage_tout, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) d.poignee_ = reinterpret_cast<std::intptr_t>(h);
    return d;
}

DossierMenage copier(const DossierMenage& d) {
    DossierMenage c;
    HANDLE h;
    if (DuplicateHandle(GetCurrentProcess(), poignee_de(d), GetCurrentProcess(), &h, 0, FALSE, DUPLICATE_SAME_ACCESS))
        c.poignee_ = reinterpret_cast<std::intptr_t>(h);
    return c;
}

}  // namespace

DepartMenage ouvrir_chemin_depart(std::string_view chemin) {
    DepartMenage d;
    auto echec = [&](DWORD e) {
        d.sorte = DepartMenage::Sorte::introuvable;
        d.texte = texte_erreur_systeme(e);
        return std::move(d);
    };
    // The path as the system takes it, "." and ".." resolved on its text.
    std::wstring racine, reste;
    if (!separer_racine(vers_natif_menage(chemin), racine, reste)) return echec(ERROR_BAD_PATHNAME);
    std::vector<std::wstring> a_faire;
    empiler_noms(reste, a_faire);

    // The folders from the root down to where the walk of the path stands,
    // and that place as a path, for messages.
    std::vector<DossierMenage> pile;
    pile.push_back(ouvrir_racine(racine));
    if (!pile.back().ouvert()) return echec(GetLastError());
    std::wstring ici_texte = racine.substr(0, racine.size() - 1);
    std::vector<std::size_t> longueurs;
    // The link named by the path itself, which is the file deleted when it
    // leads to a file.
    std::optional<EntreeMenage> lien_final;
    DossierMenage parent_lien;
    int liens = 0;
    while (!a_faire.empty()) {
        const std::wstring nom = std::move(a_faire.back());
        a_faire.pop_back();
        const bool dernier = a_faire.empty();
        // Only a relative link's target still holds these.
        if (nom == L".") continue;
        if (nom == L"..") {
            if (pile.size() > 1) {
                pile.pop_back();
                ici_texte.resize(longueurs.back());
                longueurs.pop_back();
            }
            continue;
        }
        const HANDLE ici = poignee_de(pile.back());
        EntreeMenage e;
        DWORD etiquette_liste = 0;
        // A folder that may be crossed but not listed: its entry is judged
        // on its handle alone, which tells a link everywhere but under Wine.
        const DWORD lu = chercher_entree(ici, nom, e, etiquette_liste);
        if (lu != 0 && lu != ERROR_ACCESS_DENIED) return echec(lu);
        // Opened as itself, a link included, relative to its folder.
        HANDLE h;
        const NTSTATUS s = ouvrir_relatif(ici, nom, FILE_READ_ATTRIBUTES, h);
        if (s < 0) return echec(erreur_de_statut(s));
        DossierMenage ouvert;
        ouvert.poignee_ = reinterpret_cast<std::intptr_t>(h);
        FILE_ATTRIBUTE_TAG_INFO tag;
        if (!lire_etiquette(h, tag)) return echec(GetLastError());
        if (lu != 0 && !entree_de_poignee(h, nom, e)) return echec(GetLastError());
        // Swapped between the listing and the opening.
        if (!meme_fichier(h, e)) return echec(ERROR_FILE_INVALID);
        const bool reparse = ((tag.FileAttributes | e.attributs.attributs) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        const DWORD etiquette = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? tag.ReparseTag : etiquette_liste;
        // Other reparse points (cloud files, deduplicated files) are the
        // folder or file itself, no link.
        const bool lien = reparse && (etiquette == 0 || IsReparseTagNameSurrogate(etiquette));
        if (lien) {
            if (++liens > liens_max) return echec(ERROR_CANT_RESOLVE_FILENAME);
            // The owner and the target, read on the very link met.
            HANDLE l;
            const NTSTATUS sl = ouvrir_relatif(h, NatifMenage(), FILE_READ_ATTRIBUTES | READ_CONTROL, l);
            if (sl < 0) return echec(erreur_de_statut(sl));
            Poignee garde(l);
            if (!cree_par_administrateur(l)) {
                d.sorte = DepartMenage::Sorte::lien_refuse;
                d.texte = chemin_depuis_natif(std::filesystem::path(ici_texte + L"\\" + nom));
                return d;
            }
            std::wstring cible;
            bool relatif = false;
            if (const DWORD err = lire_cible(l, cible, relatif)) return echec(err);
            if (dernier && !lien_final) {
                lien_final = e;
                parent_lien = copier(pile.back());
                if (!parent_lien.ouvert()) return echec(GetLastError());
            }
            if (!relatif) {
                std::wstring racine_cible, reste_cible;
                if (!separer_racine(cible, racine_cible, reste_cible)) return echec(ERROR_CANT_RESOLVE_FILENAME);
                pile.clear();
                longueurs.clear();
                pile.push_back(ouvrir_racine(racine_cible));
                if (!pile.back().ouvert()) return echec(GetLastError());
                ici_texte = racine_cible.substr(0, racine_cible.size() - 1);
                cible = reste_cible;
            } else if (!cible.empty() && cible.front() == L'\\') {
                // A rooted target (\x) starts from the root of the link's own drive.
                pile.erase(pile.begin() + 1, pile.end());
                if (!longueurs.empty()) ici_texte.resize(longueurs.front());
                longueurs.clear();
            }
            empiler_noms(cible, a_faire);
            continue;
        }
        if (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            longueurs.push_back(ici_texte.size());
            ici_texte += L"\\" + nom;
            pile.push_back(std::move(ouvert));
            continue;
        }
        if (!dernier) return echec(ERROR_PATH_NOT_FOUND);
        d.sorte = DepartMenage::Sorte::fichier;
        d.entree = lien_final ? std::move(*lien_final) : std::move(e);
        d.parent = lien_final ? std::move(parent_lien) : copier(pile.back());
        if (!d.parent.ouvert()) return echec(GetLastError());
        return d;
    }
    // The folder reached, opened again to be listed.
    d.sorte = DepartMenage::Sorte::dossier;
    HANDLE h;
    const NTSTATUS s = ouvrir_relatif(poignee_de(pile.back()), NatifMenage(),
                                      FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES, h);
    if (s < 0) {
        d.texte = texte_erreur_systeme(erreur_de_statut(s));
        return d;
    }
    d.dossier.poignee_ = reinterpret_cast<std::intptr_t>(h);
    return d;
}

Resultat<void> effacer_fichier_depart(const DepartMenage& depart) {
    if (depart.sorte != DepartMenage::Sorte::fichier) return Erreur{texte_erreur_systeme(ERROR_ACCESS_DENIED)};
    // The link named by the path goes itself, not what it names.
    if (const DWORD e = effacer_entree(poignee_de(depart.parent), depart.entree, true))
        return Erreur{texte_erreur_systeme(e)};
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
