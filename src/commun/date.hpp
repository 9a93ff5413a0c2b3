#pragma once
// Local date and time with its UTC offset, and RFC 3339 texts: seconds,
// then a fraction of 3, 6 or 9 digits only when it is not zero, then the
// offset as +hh:mm.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tolvex {

struct DateLocale {
    std::int64_t secondes = 0;  // instant, seconds since 1970-01-01T00:00:00Z
    std::uint32_t nanos = 0;    // 0 .. 999999999
    std::int32_t decalage = 0;  // UTC offset in seconds: local = instant + decalage

    bool operator==(const DateLocale&) const = default;
};

// Platform: the current instant with the system's offset, and the system's
// offset at any instant.
DateLocale maintenant();
std::int32_t decalage_local(std::int64_t secondes);

// The same instant in the system's local offset.
DateLocale en_heure_locale(std::int64_t secondes, std::uint32_t nanos = 0);

std::string ecrire_rfc3339(const DateLocale& date);
std::optional<DateLocale> lire_rfc3339(std::string_view texte);

// Whole seconds from a to b, truncated toward zero (negative when b is before a).
std::int64_t secondes_entre(const DateLocale& a, const DateLocale& b);

// Broken-down time in the date's own offset, for strftime-style formatting.
std::tm vers_tm(const DateLocale& date);

// Days since 1970-01-01 of a civil date, and back.
std::int64_t jours_depuis_civil(std::int64_t annee, unsigned mois, unsigned jour);
void civil_depuis_jours(std::int64_t jours, std::int64_t& annee, unsigned& mois, unsigned& jour);

}  // namespace tolvex
