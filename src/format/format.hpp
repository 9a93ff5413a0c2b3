#pragma once
// Display texts of sizes, changes, counts and dates, and the screen masking
// of demo mode. No GUI here: the clean-up thread words its result with
// formater_taille too.
//
// Units: 1 Go (GB) = 2^30 bytes, 1 Mo (MB) = 2^20 bytes, always after a
// no-break space. Roundings go to the nearest, an exact tie to the even digit.
// Each function reads the language flag (or the demo flag) at every call;
// the overloads with an explicit flag serve tests and callers that hold one.
#include <cstdint>
#include <string>
#include <string_view>

#include "commun/date.hpp"

namespace tolvex {

// One decimal; a comma in French.
std::string formater_decimale(double valeur);
std::string formater_decimale(double valeur, bool en_anglais);
// From 100 Go whole, from 0.1 Go one decimal, below in whole Mo.
std::string formater_taille(std::uint64_t octets);
std::string formater_taille(std::uint64_t octets, bool en_anglais);
// Always in Go with one decimal, "+" or U+2212, "=" below 0.05 Go.
std::string formater_ecart(std::int64_t delta);
std::string formater_ecart(std::int64_t delta, bool en_anglais);
// A quantity already in GB (a culprit's threshold).
std::string formater_go(double go);
std::string formater_go(double go, bool en_anglais);
// "," in English, U+202F in French.
std::string separer_milliers(std::uint64_t n);
std::string separer_milliers(std::uint64_t n, bool en_anglais);
// Wall-clock time in the date's own offset.
std::string formater_date(const DateLocale& date);
std::string formater_date(const DateLocale& date, bool en_anglais);

// Demo mode: hides the profile path, the user name and the TOLVEX_MASQUER
// replacements. Off, the text comes back untouched (moved, not copied).
std::string masquer_texte(std::string texte);
std::string masquer_texte(std::string texte, bool demo);

}  // namespace tolvex
