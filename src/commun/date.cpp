/*
 * Converts between instants, civil dates and RFC 3339 texts by integer arithmetic, leaving only
 * the local offset to the platform. Writing goes through vers_tm, which shifts the instant by its
 * offset and splits it into days and seconds of the day; reading checks each field, then takes the
 * offset away again. The two civil-date functions are inverses and carry both paths.
 */
#include "commun/date.hpp"

#include <cstdio>

namespace tolvex {

// Counts years from March, so that a leap day ends its year and month lengths follow one formula.
// For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
// 719468 gives 0.
std::int64_t jours_depuis_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down and keep
    // yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes jours_depuis_civil through the same March-based years. Day 0 gives doe 135080, yoe 369,
// doy 306 and mp 10, hence January 1; the year gains one because January and February belong to
// the next civil year.
void civil_depuis_jours(std::int64_t z, std::int64_t& annee, unsigned& mois, unsigned& jour) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days gathered so far, so that dividing by 365 does not run
    // into the next year; the last one covers the final day of the 400-year cycle.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    jour = doy - (153 * mp + 2) / 5 + 1;
    mois = mp < 10 ? mp + 3 : mp - 9;
    annee = static_cast<std::int64_t>(yoe) + era * 400 + (mois <= 2);
}

namespace {

// Rounds down where the language rounds toward zero: one second before 1970 is day -1 with 86399
// seconds left, not day 0 with a negative remainder.
std::int64_t division_plancher(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool bissextile(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned jours_du_mois(std::int64_t y, unsigned m) {
    static const unsigned jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && bissextile(y) ? 29 : jours[m - 1];
}

// Accepts exactly n decimal digits, no sign or space. The length is checked before reading, and
// valeur means something only when the result is true.
bool chiffres(std::string_view t, std::size_t pos, std::size_t n, int& valeur) {
    if (pos + n > t.size()) return false;
    valeur = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        valeur = valeur * 10 + (t[i] - '0');
    }
    return true;
}

}  // namespace

// The offset is the one in force at that instant, which summer time can make differ from today's.
DateLocale en_heure_locale(std::int64_t secondes, std::uint32_t nanos) {
    return DateLocale{secondes, nanos, decalage_local(secondes)};
}

std::tm vers_tm(const DateLocale& d) {
    const std::int64_t local = d.secondes + d.decalage;
    const std::int64_t jours = division_plancher(local, 86400);
    const std::int64_t reste = local - jours * 86400;
    std::int64_t annee;
    unsigned mois, jour;
    civil_depuis_jours(jours, annee, mois, jour);
    std::tm tm{};
    tm.tm_year = static_cast<int>(annee - 1900);
    tm.tm_mon = static_cast<int>(mois - 1);
    tm.tm_mday = static_cast<int>(jour);
    tm.tm_hour = static_cast<int>(reste / 3600);
    tm.tm_min = static_cast<int>(reste / 60 % 60);
    tm.tm_sec = static_cast<int>(reste % 60);
    std::int64_t jour_semaine = (jours + 4) % 7;  // 1970-01-01 was a Thursday
    // The remainder keeps the sign of a day before 1970: day -5 gives -1, turned into 6, a
    // Saturday.
    if (jour_semaine < 0) jour_semaine += 7;
    tm.tm_wday = static_cast<int>(jour_semaine);
    tm.tm_yday = static_cast<int>(jours - jours_depuis_civil(annee, 1, 1));
    // The offset alone does not tell whether summer time applies, so the flag says unknown.
    tm.tm_isdst = -1;
    return tm;
}

std::string ecrire_rfc3339(const DateLocale& d) {
    const std::tm tm = vers_tm(d);
    char tampon[64];
    int n = std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                          tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string s(tampon, static_cast<std::size_t>(n));
    // The shortest form that loses nothing is chosen: 120000000 gives ".120" and 120001000 gives
    // ".120001".
    if (d.nanos != 0) {
        if (d.nanos % 1000000 == 0)
            n = std::snprintf(tampon, sizeof tampon, ".%03u", d.nanos / 1000000);
        else if (d.nanos % 1000 == 0)
            n = std::snprintf(tampon, sizeof tampon, ".%06u", d.nanos / 1000);
        else
            n = std::snprintf(tampon, sizeof tampon, ".%09u", d.nanos);
        s.append(tampon, static_cast<std::size_t>(n));
    }
    const std::int32_t dec = d.decalage;
    // The sign is printed apart, so both fields need a positive value: -12600 gives "-03:30".
    const std::int32_t absolu = dec < 0 ? -dec : dec;
    n = std::snprintf(tampon, sizeof tampon, "%c%02d:%02d", dec < 0 ? '-' : '+', absolu / 3600, absolu / 60 % 60);
    s.append(tampon, static_cast<std::size_t>(n));
    return s;
}

std::optional<DateLocale> lire_rfc3339(std::string_view t) {
    int annee, mois, jour, heure, minute, seconde;
    // The length test comes before any direct indexing; it covers the fixed positions up to the
    // seconds.
    if (!chiffres(t, 0, 4, annee) || t.size() < 19 || t[4] != '-' || !chiffres(t, 5, 2, mois) || t[7] != '-' ||
        !chiffres(t, 8, 2, jour))
        return std::nullopt;
    if (t[10] != 'T' && t[10] != 't' && t[10] != ' ') return std::nullopt;
    if (!chiffres(t, 11, 2, heure) || t[13] != ':' || !chiffres(t, 14, 2, minute) || t[16] != ':' ||
        !chiffres(t, 17, 2, seconde))
        return std::nullopt;
    // The month is checked before jours_du_mois uses it as an index. 2023-02-29 is refused here,
    // while second 60 passes for the leap second handled below.
    if (mois < 1 || mois > 12 || jour < 1 || static_cast<unsigned>(jour) > jours_du_mois(annee, mois) ||
        heure > 23 || minute > 59 || seconde > 60)
        return std::nullopt;
    std::size_t pos = 19;
    std::uint32_t nanos = 0;
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        const std::size_t debut = pos;
        // The first digit is worth 100000000 ns. After nine digits the scale reaches 0, so further
        // digits are consumed but add nothing: the fraction is truncated, not rounded.
        std::uint32_t echelle = 100000000;
        while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
            nanos += static_cast<std::uint32_t>(t[pos] - '0') * echelle;
            echelle /= 10;
            ++pos;
        }
        if (pos == debut) return std::nullopt;
    }
    // The offset is required; a text that ends after the seconds or fraction is refused.
    if (pos >= t.size()) return std::nullopt;
    std::int32_t decalage = 0;
    if (t[pos] == 'Z' || t[pos] == 'z') {
        ++pos;
    } else if (t[pos] == '+' || t[pos] == '-') {
        int dh, dm;
        if (!chiffres(t, pos + 1, 2, dh) || pos + 3 >= t.size() || t[pos + 3] != ':' ||
            !chiffres(t, pos + 4, 2, dm) || dh > 23 || dm > 59)
            return std::nullopt;
        decalage = (dh * 3600 + dm * 60) * (t[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Anything left after the offset refuses the text.
    if (pos != t.size()) return std::nullopt;
    // A leap second counts as the last second of its minute.
    if (seconde == 60) {
        seconde = 59;
        nanos = 999999999;
    }
    const std::int64_t local = jours_depuis_civil(annee, static_cast<unsigned>(mois), static_cast<unsigned>(jour)) * 86400 +
                               heure * 3600 + minute * 60 + seconde;
    // Local time minus offset gives the instant: 1970-01-01T01:00:00+01:00 is 3600 - 3600 = 0.
    return DateLocale{local - decalage, nanos, decalage};
}

// When the nanoseconds pull against the sign of the seconds, the last second is not whole. From
// 10.9 to 12.1, ds is 2 and dn is negative, so the result is 1.
std::int64_t secondes_entre(const DateLocale& a, const DateLocale& b) {
    const std::int64_t ds = b.secondes - a.secondes;
    const std::int64_t dn = static_cast<std::int64_t>(b.nanos) - static_cast<std::int64_t>(a.nanos);
    if (ds > 0) return dn < 0 ? ds - 1 : ds;
    if (ds < 0) return dn > 0 ? ds + 1 : ds;
    return 0;
}

}  // namespace tolvex
