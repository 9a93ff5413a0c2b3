#pragma once
// Whole-file operations on Windows-style paths, with the system's error
// texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "commun/resultat.hpp"

namespace tolvex {

Resultat<std::string> lire_fichier(std::string_view chemin);
// Creates or truncates, writes everything and flushes it to the disk.
Resultat<void> ecrire_fichier(std::string_view chemin, std::string_view octets);
// Replaces an existing target in one step.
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
// True when the metadata of the path can be read.
bool existe(std::string_view chemin);
// Creates the folder and its missing parents; errors are ignored.
void creer_dossiers(std::string_view chemin);

}  // namespace tolvex
