#pragma once
// Paths inside the program are Windows-style texts (C:\Users\x). Only the
// platform layer turns one into a native path: on Windows with the long-path
// prefix, elsewhere through the drive table of TOLVEX_LECTEURS.
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvex {

std::filesystem::path chemin_natif(std::string_view chemin);
// The Windows-style spelling of a native path (a POSIX path under a drive
// root of the table becomes X:\...).
std::string chemin_depuis_natif(const std::filesystem::path& natif);

// dossier + '\' + nom, without doubling a trailing backslash.
std::string joindre_chemin(std::string_view dossier, std::string_view nom);

}  // namespace tolvex
