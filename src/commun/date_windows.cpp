/*
 * Gets the current instant and local offset from the Windows clock, working in 64-bit counts of
 * FILETIME units that are shifted to the 1970 epoch.
 */
#include <windows.h>

#include "commun/date.hpp"

namespace tolvex {
namespace {

// FILETIME counts 100 ns units from 1601-01-01.
constexpr std::int64_t ecart_1601 = 11644473600;

std::int64_t en_unites(const FILETIME& ft) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME depuis_unites(std::int64_t u) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(u) & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(u) >> 32);
    return ft;
}

}  // namespace

std::int32_t decalage_local(std::int64_t secondes) {
    // The shift to 1601 comes before the scaling, 10000000 units making one second.
    const FILETIME utc = depuis_unites((secondes + ecart_1601) * 10000000);
    SYSTEMTIME st_utc, st_local;
    // The null argument selects the active time zone. A failed conversion gives offset 0.
    if (!FileTimeToSystemTime(&utc, &st_utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &st_utc, &st_local))
        return 0;
    FILETIME local;
    if (!SystemTimeToFileTime(&st_local, &local)) return 0;
    // Both times are encoded as if UTC, so their difference is the offset: one hour ahead gives
    // 3600.
    return static_cast<std::int32_t>((en_unites(local) - en_unites(utc)) / 10000000);
}

DateLocale maintenant() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const std::int64_t u = en_unites(ft);
    const std::int64_t secondes = u / 10000000 - ecart_1601;
    const auto nanos = static_cast<std::uint32_t>(u % 10000000 * 100);
    return DateLocale{secondes, nanos, decalage_local(secondes)};
}

}  // namespace tolvex
