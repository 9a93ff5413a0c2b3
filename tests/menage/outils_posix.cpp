/*
 * POSIX side of the platform helpers: native paths are passed on unchanged, and program names need
 * no suffix.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "outils.hpp"

namespace tolvex::essai_menage {

void fixer_ecriture(const fs::path& fichier, std::int64_t t) {
    // Windows file times count 100 ns steps from 1601; the subtraction moves the origin to 1970.
    const std::int64_t secondes = t / 10'000'000 - 11'644'473'600;
    // The access time is left untouched. A remainder of 5 steps becomes 500 ns.
    const struct timespec temps[2] = {{0, UTIME_OMIT}, {secondes, static_cast<long>(t % 10'000'000) * 100}};
    ASSERT_EQ(::utimensat(AT_FDCWD, fichier.c_str(), temps, AT_SYMLINK_NOFOLLOW), 0);
}

bool outils_systeme_remplacables() { return true; }

bool systeme_nomme_ses_dossiers() { return false; }

char separateur_path() { return ':'; }
std::string chemin_sonde() { return TOLVEX_SONDE; }
std::string chemin_sonde_natif() { return TOLVEX_SONDE; }
std::string chemin_donne(const Arbre& a, std::string_view rel) { return a.natif(rel).string(); }
std::string nom_doublure(std::string_view programme) { return std::string(programme); }

}  // namespace tolvex::essai_menage
