#pragma once
// Fixtures of the clean-up tests: real trees on the disk, file times, and
// stand-in programs found on the search path.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "aide/dossier_temp.hpp"
#include "menage/actions.hpp"
#include "menage/executeurs.hpp"

namespace tolvex::essai_menage {

namespace fs = std::filesystem;

fs::path natif_u8(std::string_view utf8);

// A fresh tree; paths relative to it use '/' and are UTF-8.
class Arbre {
public:
    fs::path natif(std::string_view rel = {}) const;
    const fs::path& racine() const { return dossier_.natif(); }
    // The Windows-style text of a path of the tree, as the clean-up takes it.
    std::string chemin(std::string_view rel = {}) const;
    fs::path dossier(std::string_view rel) const;
    // A sparse file of the given size; parents are created.
    fs::path fichier(std::string_view rel, std::uint64_t taille = 0) const;

private:
    test::DossierTemp dossier_;
};

// Platform: the last-write time of a file, as a Windows file time.
void fixer_ecriture(const fs::path& fichier, std::int64_t temps_fichier);
// Platform: the separator of PATH entries.
char separateur_path();
// Platform: the probe program as the runner is given it.
std::string chemin_sonde();
// The probe's file as a native UTF-8 text.
std::string chemin_sonde_natif();
// Platform: a path of the tree as a child process is given it: the
// Windows-style text on Windows, the native path elsewhere.
std::string chemin_donne(const Arbre& a, std::string_view rel = {});
// Platform: the name the probe gets when it stands in for programme ("cargo"
// becomes cargo.exe on Windows).
std::string nom_doublure(std::string_view programme);

// Platform: whether a copy first on PATH stands in for the system's own
// tools (powershell.exe, dism.exe); Windows always takes those from the
// system folder.
bool outils_systeme_remplacables();

// Platform: whether the system names Program Files and the profile's
// folders itself, so that they are protected with no variable set; the
// POSIX stand-in names only the Windows folder.
bool systeme_nomme_ses_dossiers();

// Copies of the probe under other names in a folder put first on PATH for
// the test's life.
class Doublures {
public:
    Doublures();
    void ajouter(std::string_view programme);
    const fs::path& dossier() const { return dossier_.natif(); }

private:
    test::DossierTemp dossier_;
    std::optional<test::VariableTemp> path_;
};

// The language flag set for one test, then put back.
class Langue {
public:
    explicit Langue(bool en_anglais);
    ~Langue();

private:
    bool avant_;
};

}  // namespace tolvex::essai_menage

namespace tolvex {
// Readable values in the failure messages of the tests.
void PrintTo(const ResultatExecution& r, std::ostream* os);
void PrintTo(const ResultatAction& r, std::ostream* os);
}  // namespace tolvex
