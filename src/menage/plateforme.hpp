#pragma once
// What the clean-up needs from the system: file attributes, listing and
// deletion, the recycle bin, the clock in file time, and child processes.
// Windows calls in *_windows.cpp, POSIX stand-ins in *_posix.cpp.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.hpp"

namespace tolvex {

// Windows attribute bits; the POSIX stand-ins give the same meaning.
inline constexpr std::uint32_t attribut_lecture_seule = 0x1;  // FILE_ATTRIBUTE_READONLY
inline constexpr std::uint32_t attribut_dossier = 0x10;       // FILE_ATTRIBUTE_DIRECTORY
inline constexpr std::uint32_t attribut_reparse = 0x400;      // FILE_ATTRIBUTE_REPARSE_POINT

struct AttributsFichier {
    std::uint32_t attributs = 0;
    std::uint64_t taille = 0;
    // Last write as a Windows file time (100 ns units since 1601-01-01 UTC),
    // never negative.
    std::int64_t ecriture = 0;

    bool dossier() const { return (attributs & attribut_dossier) != 0; }
    bool reparse() const { return (attributs & attribut_reparse) != 0; }
};

// A path as the system takes it: UTF-16 with the long-path prefix on
// Windows, bytes through the drive table elsewhere.
using NatifMenage = std::filesystem::path::string_type;

NatifMenage vers_natif_menage(std::string_view chemin);
// A name from a listing as text, invalid sequences replaced by U+FFFD.
std::string nom_en_texte(const NatifMenage& nom);

// Errors carry the system's error text.
Resultat<AttributsFichier> lire_attributs(const NatifMenage& chemin, bool suivre_lien);

// A folder of the deletion walk, held open. What lies below it is reached
// through its handle, never again through a full path, so that a sub-folder
// swapped for a link, a junction or a mount while the walk runs leads
// nowhere outside.
class DossierMenage {
public:
    DossierMenage() = default;
    ~DossierMenage();
    DossierMenage(DossierMenage&& autre) noexcept;
    DossierMenage& operator=(DossierMenage&& autre) noexcept;
    DossierMenage(const DossierMenage&) = delete;
    DossierMenage& operator=(const DossierMenage&) = delete;

    bool ouvert() const { return poignee_ != invalide; }

    // Platform use only: the handle (a descriptor on POSIX) and, on POSIX,
    // the mount the folder lies on.
    static constexpr std::intptr_t invalide = -1;
    std::intptr_t poignee_ = invalide;
    std::uint64_t montage_ = 0;
};

// One entry of a listing with its attributes, links not followed; lu is
// false when they could not be read. A mount point counts as a reparse point.
struct EntreeMenage {
    NatifMenage nom;
    AttributsFichier attributs;
    bool lu = true;
    // The file's identity as the listing saw it (file ID, inode); 0 when the
    // system gave none. What is opened later under the name must be it.
    std::uint64_t identite = 0;
};

// The fate of an entry the walk reached through its folder's handle.
enum class SortEntree {
    faite,   // opened, or deleted
    laissee, // a reparse point or a mount point by now: left alone, not counted
    echec,   // could not be opened or deleted
};

// A folder opened by its full path, a link or junction there followed: for
// telling what a path really is, never for a deletion. The system error
// text when it cannot be opened as a folder.
Resultat<DossierMenage> ouvrir_depart(const NatifMenage& chemin);
// The entries of the folder, "." and ".." left out, in listing order;
// nullopt when it cannot be listed. A listing that breaks off keeps what it
// gave.
std::optional<std::vector<EntreeMenage>> lister_entrees(const DossierMenage& dossier);
// A sub-folder opened relative to its parent without following a link, and
// checked on its own handle to be a folder, neither a reparse point nor on
// another mount, and still the one the listing gave. pour_retirer asks for
// the right to remove it afterwards.
SortEntree ouvrir_sous_dossier(const DossierMenage& parent, const EntreeMenage& entree, bool pour_retirer,
                                DossierMenage& sous);
// Deletes the file of the listing through its folder's handle, after
// checking on the file's own handle that it is no folder, no reparse point,
// and still the one the listing gave. A read-only file goes too, with its
// attributes left as they were unless it goes.
SortEntree effacer_dans(const DossierMenage& dossier, const EntreeMenage& entree);
// The start of a clean-up, a folder or a single file, opened from its drive
// root one component at a time, each relative to the one before. A link or
// junction on the way, the start itself included, is followed only when an
// administrator made it: POSIX, owned by root or by the process's own user;
// Windows, owned by Administrators, SYSTEM or TrustedInstaller, or by the
// process's own user when it is not elevated. Anything else could be a link
// that a less privileged account planted to steer the deletion elsewhere.
struct DepartMenage {
    enum class Sorte { introuvable, lien_refuse, fichier, dossier };
    Sorte sorte = Sorte::introuvable;
    // introuvable: the system error text; lien_refuse: the path of the link,
    // Windows-style; dossier: the system error text when the folder could
    // not be opened for listing.
    std::string texte;
    // fichier: the folder holding it, and the file as that folder gives it
    // (a link at the start is the link itself, not what it names).
    DossierMenage parent;
    EntreeMenage entree;
    // dossier: the folder, when it could be opened for listing.
    DossierMenage dossier;
};
DepartMenage ouvrir_chemin_depart(std::string_view chemin);
// Deletes the single file of a start through its folder's handle, as the
// walk deletes; the system error text on failure, and for a start that is a
// folder.
Resultat<void> effacer_fichier_depart(const DepartMenage& depart);

// Removes the sub-folder nom of parent, held open as sous, once emptied;
// fails while anything is left inside. sous is closed.
bool retirer_sous_dossier(const DossierMenage& parent, const NatifMenage& nom, DossierMenage& sous);

// The folder an opened folder really is (links, junctions and short names
// resolved), as a Windows-style path; nothing when the system cannot say.
std::optional<std::string> chemin_reel(const DossierMenage& dossier);
// chemin with its short (8.3) components given their long names where the
// system knows them; unchanged elsewhere.
std::string noms_longs(std::string_view chemin);

// SHEmptyRecycleBinW on the root (such as "D:\"), without confirmation,
// progress or sound; the HRESULT.
std::uint32_t vider_corbeille(std::string_view racine);
// The current system time as a file time.
std::int64_t heure_fichier_actuelle();

struct ExecutionBrute {
    std::uint32_t code = 0;  // exit code; POSIX: 128 + signal after a signal
    // The bytes of standard output and error; on Windows, output that is not
    // UTF-8 is taken from the OEM code page of console programs into UTF-8.
    std::string sortie;
    std::string erreurs;
};

// Starts the program hidden with the arguments, input closed, both streams
// captured, and waits for its end. An error is the text after "program : "
// of the start error.
Resultat<ExecutionBrute> lancer_programme(std::string_view programme, const std::vector<std::string>& arguments);
// A path as a child process is given it (Cargo's manifest, a {chemin}):
// the Windows-style text on Windows, the native path through the drive
// table elsewhere, as every file call takes it.
std::string chemin_pour_programme(std::string_view chemin);

}  // namespace tolvex
