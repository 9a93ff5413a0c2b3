#pragma once
// Whole-file operations on Windows-style paths, with the system's error
// texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commun/resultat.hpp"

namespace tolvex {

// A whole-file read that never holds more than its bound.
struct LectureFichier {
    enum class Issue : std::uint8_t { lu, absent, trop_grand, echec };
    Issue issue = Issue::echec;
    std::string contenu;  // lu only
    std::string erreur;   // echec only: the system's message
};

// A file above taille_max bytes (or growing past it while read), or one
// that does not fit in memory, is trop_grand; a missing file or folder is
// absent; any other failure to open or read it is echec.
LectureFichier lire_fichier(std::string_view chemin, std::uint64_t taille_max);
// Removes whatever stands at the name without following it (a link goes,
// what it names stays), creates a new file there, writes everything and
// flushes it to the disk.
Resultat<void> ecrire_fichier(std::string_view chemin, std::string_view octets);
// Replaces an existing target in one step, even one that a reader holds open.
Resultat<void> renommer_remplacer(std::string_view depuis, std::string_view vers);
// What tells that a file changed without reading it: none when its
// metadata cannot be read.
struct EmpreinteFichier {
    bool existe = false;
    std::uint64_t taille = 0;
    std::int64_t modification = 0;  // in the system's own unit
    bool operator==(const EmpreinteFichier&) const = default;
};
EmpreinteFichier empreinte_fichier(std::string_view chemin);
Resultat<void> supprimer_fichier(std::string_view chemin);
// True when the metadata of the path can be read.
bool existe(std::string_view chemin);
// Creates the folder and its missing parents; errors are ignored.
void creer_dossiers(std::string_view chemin);
// The names in a folder, "." and ".." left out; empty when it cannot be
// listed. A name that holds a separator of either system, which no path of
// the program can name, is left out too.
std::vector<std::string> noms_du_dossier(std::string_view dossier);

// True when nom names one entry of a folder on either system: not empty,
// not "." or "..", and holding neither '\\' nor '/'.
inline bool nom_simple(std::string_view nom) {
    return !nom.empty() && nom != "." && nom != ".." && nom.find_first_of("\\/") == std::string_view::npos;
}
// The system's message for a name refused for not being nom_simple.
std::string texte_nom_refuse();

// A folder held as itself, never through a link at its path, while its
// files are looked at and removed: a folder swapped for a link meanwhile
// changes nothing. On POSIX its files are named relative to it; on Windows
// it is held open without sharing deletion, so it can be neither renamed
// nor removed meanwhile. Each name is one of noms(): a name that holds a
// separator of either system is refused.
class DossierTenu {
public:
    // None when the path leads to no folder or is a link (or, on Windows,
    // any reparse point).
    static std::optional<DossierTenu> ouvrir(std::string_view chemin);
    ~DossierTenu();
    DossierTenu(DossierTenu&& autre) noexcept;
    DossierTenu& operator=(DossierTenu&&) = delete;
    DossierTenu(const DossierTenu&) = delete;
    DossierTenu& operator=(const DossierTenu&) = delete;

    std::vector<std::string> noms() const;
    // Whole seconds since the file was last written, the file itself and
    // not what a link names; none when its metadata cannot be read.
    std::optional<std::int64_t> secondes_depuis_ecriture(std::string_view nom) const;
    // Removes a file of the folder, a link as itself.
    Resultat<void> supprimer(std::string_view nom) const;

private:
    DossierTenu(std::intptr_t poignee, std::string chemin) : poignee_(poignee), chemin_(std::move(chemin)) {}
    std::intptr_t poignee_;
    std::string chemin_;
};
// Whole seconds since the file was last written; none when its metadata
// cannot be read.
std::optional<std::int64_t> secondes_depuis_ecriture(std::string_view chemin);

}  // namespace tolvex
