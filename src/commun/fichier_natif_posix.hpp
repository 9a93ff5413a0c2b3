#pragma once
// POSIX only: the whole-file write of fichier.hpp on a native path, for
// files outside the drive table (the XDG autostart entry).
#include <filesystem>
#include <string_view>

#include "commun/resultat.hpp"

namespace tolvex {

// Removes whatever stands at the name without following it (a link goes,
// what it names stays), creates a new file there, writes everything and
// flushes it to the disk.
Resultat<void> ecrire_fichier_natif(const std::filesystem::path& natif, std::string_view octets);

}  // namespace tolvex
