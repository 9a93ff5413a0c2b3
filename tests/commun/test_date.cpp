/*
 * Checks RFC 3339 writing and reading, differences between dates, and the split into calendar
 * fields. A DateLocale holds UTC seconds, nanoseconds and an offset in seconds; the offset changes
 * how the instant is written, not which instant it is. Most expectations go through text, so the
 * writer and the reader check each other.
 */
#include <gtest/gtest.h>

#include "commun/date.hpp"

using namespace tolvex;

TEST(Date, EcritureAvecFractionSeulementNonNulle) {
    const std::int64_t t = 1767222000;  // 2025-12-31T23:00:00Z
    struct Cas {
        DateLocale date;
        const char* attendu;
    };
    // The fraction takes 3, 6 or 9 digits, the shortest that loses nothing: 120000000 ns gives
    // .120 and 1000 ns gives .000001. With offset -19800, 23:00 UTC is written 17:30.
    const Cas cas[] = {
        {{t, 0, 3600}, "2026-01-01T00:00:00+01:00"},
        {{t, 120000000, 3600}, "2026-01-01T00:00:00.120+01:00"},
        {{t, 123456000, 0}, "2025-12-31T23:00:00.123456+00:00"},
        {{t, 123456789, -5 * 3600 - 1800}, "2025-12-31T17:30:00.123456789-05:30"},
        {{t, 1000, 0}, "2025-12-31T23:00:00.000001+00:00"},
        {{951782400, 0, 0}, "2000-02-29T00:00:00+00:00"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ecrire_rfc3339(c.date), c.attendu);
        EXPECT_EQ(lire_rfc3339(c.attendu), c.date) << c.attendu;
    }
}

TEST(Date, LectureDesFormesAdmises) {
    auto d = lire_rfc3339("2026-03-01T10:20:30Z");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->decalage, 0);
    EXPECT_EQ(ecrire_rfc3339(*d), "2026-03-01T10:20:30+00:00");
    d = lire_rfc3339("2026-03-01t10:20:30.5+02:00");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->nanos, 500000000u);
    EXPECT_EQ(ecrire_rfc3339(*d), "2026-03-01T10:20:30.500+02:00");
}

TEST(Date, TextesRefuses) {
    const char* refuses[] = {
        "",
        "2026-03-01",
        "2026-03-01T10:20:30",         // no offset
        "2026-02-29T10:20:30Z",        // not a leap year
        "2026-13-01T10:20:30Z",
        "2026-03-01T24:00:00Z",
        "2026-03-01T10:20:30.Z",
        "2026-03-01T10:20:30+0200",
        "2026-03-01T10:20:30Z trailing",
        "pas une date",
    };
    for (const char* t : refuses) EXPECT_FALSE(lire_rfc3339(t)) << t;
}

TEST(Date, SecondesEntreTronqueVersZero) {
    const DateLocale a{1000, 500000000, 0};
    // 1021.4 - 1000.5 is 20.9, cut to 20; the 3600 offset plays no part.
    EXPECT_EQ(secondes_entre(a, DateLocale{1021, 400000000, 3600}), 20);
    EXPECT_EQ(secondes_entre(a, DateLocale{1021, 500000000, 0}), 21);
    EXPECT_EQ(secondes_entre(a, DateLocale{1000, 900000000, 0}), 0);
    // 990.9 - 1000.5 is -9.6: rounding down would give -10, cutting towards zero gives -9.
    EXPECT_EQ(secondes_entre(a, DateLocale{990, 900000000, 0}), -9);
}

TEST(Date, MaintenantSeRelitAvecLeDecalageDuSysteme) {
    const DateLocale d = maintenant();
    EXPECT_GT(d.secondes, 1700000000);
    EXPECT_EQ(d.decalage, decalage_local(d.secondes));
    EXPECT_EQ(lire_rfc3339(ecrire_rfc3339(d)), d);
}

TEST(Date, DecomposeDansSonDecalage) {
    // In UTC this instant is already 1 March, 00:59:59, so the fields below hold only if the
    // offset is applied. tm_year counts from 1900 and tm_mon from 0.
    const auto d = lire_rfc3339("2024-02-29T23:59:59-01:00");
    ASSERT_TRUE(d);
    const std::tm tm = vers_tm(*d);
    EXPECT_EQ(tm.tm_year, 124);
    EXPECT_EQ(tm.tm_mon, 1);
    EXPECT_EQ(tm.tm_mday, 29);
    EXPECT_EQ(tm.tm_hour, 23);
    EXPECT_EQ(tm.tm_wday, 4);  // a Thursday
}
