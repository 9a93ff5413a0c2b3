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
// dossier + separator + nom, without doubling a trailing separator.
NatifMenage joindre_natif(const NatifMenage& dossier, const NatifMenage& nom);
// A name from a listing as text, invalid sequences replaced by U+FFFD.
std::string nom_en_texte(const NatifMenage& nom);

// Errors carry the system's error text.
Resultat<AttributsFichier> lire_attributs(const NatifMenage& chemin, bool suivre_lien);
// An entry met in the listing of dossier, links not followed. On POSIX a
// folder on another device than dossier counts as a reparse point.
Resultat<AttributsFichier> lire_attributs_entree(const NatifMenage& dossier, const NatifMenage& chemin);
// The names in a folder, "." and ".." left out, in listing order; nullopt
// when it cannot be listed. A listing that breaks off keeps what it gave.
std::optional<std::vector<NatifMenage>> lister_noms(const NatifMenage& dossier);
Resultat<void> definir_attributs(const NatifMenage& chemin, std::uint32_t attributs);
Resultat<void> effacer_fichier(const NatifMenage& chemin);
// Succeeds only on an empty folder.
bool retirer_dossier(const NatifMenage& chemin);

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
