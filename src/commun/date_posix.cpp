/*
 * Reads the clock and the local offset through the system's time functions.
 */
#include <time.h>

#include "commun/date.hpp"

namespace tolvex {

std::int32_t decalage_local(std::int64_t secondes) {
    const time_t t = static_cast<time_t>(secondes);
    struct tm local{};
    // An instant the library cannot break down is given as UTC, offset 0.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

DateLocale maintenant() {
    struct timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return DateLocale{ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec), decalage_local(ts.tv_sec)};
}

}  // namespace tolvex
