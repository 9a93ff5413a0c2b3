/*
 * Pins the exact text shown to the user in French and English for sizes, differences, decimals,
 * grouped integers and dates, then the masking of personal text in demo mode. Most tests walk a
 * table and pass the language explicitly. The overloads without that argument read the global
 * flags anglais and mode_demo, so the tests that change a flag put it back. The masking tests also
 * depend on environment variables, which their fixture saves and restores.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "commun/environnement.hpp"
#include "format/format.hpp"
#include "systeme/drapeaux.hpp"

using namespace tolvex;

namespace {

constexpr std::uint64_t Go = 1ull << 30;
constexpr std::uint64_t Mo = 1ull << 20;

// Rounds to the nearest byte; a plain cast would cut the fraction off.
std::uint64_t go(double g) { return static_cast<std::uint64_t>(std::llround(g * Go)); }

struct CasTaille {
    std::uint64_t octets;
    const char* fr;
    const char* en;
};

}  // namespace

TEST(Format, Taille) {
    // 0.1 GiB is 107374182.4 bytes. The truncated value falls just below the limit and shows as
    // 102 Mo; one byte more crosses it and shows as 0,1 Go.
    const std::uint64_t dixieme = static_cast<std::uint64_t>(0.1 * Go);  // rounded down
    // Three forms: whole Mo below 0.1 GiB, one decimal below 100 GiB, whole Go from there on. The
    // form is chosen before rounding, which is why 99.96 gives "100,0" while exactly 100 gives
    // "100".
    const CasTaille cas[] = {
        {0, "0\u00A0Mo", "0\u00A0MB"},
        {dixieme, "102\u00A0Mo", "102\u00A0MB"},
        {dixieme + 1, "0,1\u00A0Go", "0.1\u00A0GB"},
        {Go, "1,0\u00A0Go", "1.0\u00A0GB"},
        {go(99.96), "100,0\u00A0Go", "100.0\u00A0GB"},
        {100 * Go, "100\u00A0Go", "100\u00A0GB"},
        {Go * 1536, "1536\u00A0Go", "1536\u00A0GB"},
        // Exact ties go to the even digit.
        {Go / 4, "0,2\u00A0Go", "0.2\u00A0GB"},
        {Go / 4 * 3, "0,8\u00A0Go", "0.8\u00A0GB"},
        {Go / 2 * 201, "100\u00A0Go", "100\u00A0GB"},
        {Go / 2 * 203, "102\u00A0Go", "102\u00A0GB"},
        {Mo / 2 * 5, "2\u00A0Mo", "2\u00A0MB"},
        {Mo / 2 * 7, "4\u00A0Mo", "4\u00A0MB"},
        {std::numeric_limits<std::uint64_t>::max(), "17179869184\u00A0Go", "17179869184\u00A0GB"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(formater_taille(c.octets, false), c.fr) << c.octets;
        EXPECT_EQ(formater_taille(c.octets, true), c.en) << c.octets;
    }
}

TEST(Format, Ecart) {
    // 0.05 GiB is 53687091.2 bytes, so this is the last difference shown as "="; one byte more
    // already reads as 0,1.
    const std::int64_t cinq_centiemes = static_cast<std::int64_t>(0.05 * Go);  // just under
    struct Cas {
        std::int64_t delta;
        const char* fr;
        const char* en;
    };
    // The sign is always written, with U+2212 for minus, and the decimal stays even at 250, unlike
    // in a plain size. The last row is the one value whose negation does not fit in int64_t, so
    // the magnitude cannot come from a simple sign change.
    const Cas cas[] = {
        {0, "=", "="},
        {static_cast<std::int64_t>(go(0.04)), "=", "="},
        {-static_cast<std::int64_t>(go(0.04)), "=", "="},
        {cinq_centiemes, "=", "="},
        {cinq_centiemes + 1, "+0,1\u00A0Go", "+0.1\u00A0GB"},
        {-(cinq_centiemes + 1), "\u22120,1\u00A0Go", "\u22120.1\u00A0GB"},
        {-static_cast<std::int64_t>(go(3.44)), "\u22123,4\u00A0Go", "\u22123.4\u00A0GB"},
        {static_cast<std::int64_t>(500 * Mo), "+0,5\u00A0Go", "+0.5\u00A0GB"},
        {static_cast<std::int64_t>(Go / 4), "+0,2\u00A0Go", "+0.2\u00A0GB"},
        {static_cast<std::int64_t>(Go) * 250, "+250,0\u00A0Go", "+250.0\u00A0GB"},
        {std::numeric_limits<std::int64_t>::min(), "\u22128589934592,0\u00A0Go", "\u22128589934592.0\u00A0GB"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(formater_ecart(c.delta, false), c.fr) << c.delta;
        EXPECT_EQ(formater_ecart(c.delta, true), c.en) << c.delta;
    }
}

TEST(Format, DecimaleEtGo) {
    struct Cas {
        double valeur;
        const char* decimale_fr;
        const char* decimale_en;
        const char* go_fr;
        const char* go_en;
    };
    // formater_decimale always keeps its decimal, while formater_go drops it when it is zero: 5.0
    // gives "5,0" but "5 Go". Rounding works on the exact binary value, so 0.35 goes down and 0.05
    // goes up.
    const Cas cas[] = {
        {5.0, "5,0", "5.0", "5\u00A0Go", "5\u00A0GB"},
        {2.5, "2,5", "2.5", "2,5\u00A0Go", "2.5\u00A0GB"},
        {12.5, "12,5", "12.5", "12,5\u00A0Go", "12.5\u00A0GB"},
        {0.0, "0,0", "0.0", "0\u00A0Go", "0\u00A0GB"},
        {0.25, "0,2", "0.2", "0,2\u00A0Go", "0.2\u00A0GB"},     // exact tie: even
        {0.35, "0,3", "0.3", "0,3\u00A0Go", "0.3\u00A0GB"},     // 0.34999… in binary
        {0.05, "0,1", "0.1", "0,1\u00A0Go", "0.1\u00A0GB"},     // 0.05000… in binary
        {150.0, "150,0", "150.0", "150\u00A0Go", "150\u00A0GB"},
        {1e15, "1000000000000000,0", "1000000000000000.0", "1000000000000000\u00A0Go", "1000000000000000\u00A0GB"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(formater_decimale(c.valeur, false), c.decimale_fr) << c.valeur;
        EXPECT_EQ(formater_decimale(c.valeur, true), c.decimale_en) << c.valeur;
        EXPECT_EQ(formater_go(c.valeur, false), c.go_fr) << c.valeur;
        EXPECT_EQ(formater_go(c.valeur, true), c.go_en) << c.valeur;
    }
}

TEST(Format, Milliers) {
    struct Cas {
        std::uint64_t n;
        const char* fr;
        const char* en;
    };
    // 999 and 100000 check that no separator appears before the first group.
    const Cas cas[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1\u202F000", "1,000"},
        {1234567, "1\u202F234\u202F567", "1,234,567"},
        {100000, "100\u202F000", "100,000"},
        {std::numeric_limits<std::uint64_t>::max(), "18\u202F446\u202F744\u202F073\u202F709\u202F551\u202F615",
         "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(separer_milliers(c.n, false), c.fr) << c.n;
        EXPECT_EQ(separer_milliers(c.n, true), c.en) << c.n;
    }
}

TEST(Format, DateDansSonPropreDecalage) {
    struct Cas {
        const char* stocke;
        const char* fr;
        const char* en;
    };
    // The stored clock time is shown as is, with no conversion to UTC or local time. Seconds are
    // cut, not rounded: 23:59:59.999 stays 23:59 and the year does not change. Years are padded to
    // four digits.
    const Cas cas[] = {
        {"2026-03-01T23:30:00+02:00", "01/03/2026 \u00E0 23:30", "2026-03-01 23:30"},
        {"2025-12-31T23:59:59.999-05:00", "31/12/2025 \u00E0 23:59", "2025-12-31 23:59"},
        {"2026-07-04T00:05:00Z", "04/07/2026 \u00E0 00:05", "2026-07-04 00:05"},
        {"0999-01-02T03:04:00+00:00", "02/01/0999 \u00E0 03:04", "0999-01-02 03:04"},
    };
    for (const auto& c : cas) {
        const auto date = lire_rfc3339(c.stocke);
        ASSERT_TRUE(date) << c.stocke;
        EXPECT_EQ(formater_date(*date, false), c.fr);
        EXPECT_EQ(formater_date(*date, true), c.en);
    }
}

TEST(Format, LesVersionsSansLangueLisentLeDrapeau) {
    // The flag is shared by the whole process. The checks use EXPECT, which carries on after a
    // failure, so the line restoring it is always reached.
    const bool avant = anglais.load();
    anglais = true;
    EXPECT_EQ(formater_taille(Go), "1.0\u00A0GB");
    EXPECT_EQ(formater_ecart(-static_cast<std::int64_t>(Go)), "\u22121.0\u00A0GB");
    EXPECT_EQ(separer_milliers(1000), "1,000");
    anglais = false;
    EXPECT_EQ(formater_taille(Go), "1,0\u00A0Go");
    EXPECT_EQ(formater_go(2.5), "2,5\u00A0Go");
    EXPECT_EQ(formater_decimale(1.5), "1,5");
    anglais = avant;
}

// Demo-mode masking reads USERNAME, USERPROFILE and TOLVEX_MASQUER at each call.
class Masquage : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* nom : {"USERNAME", "USERPROFILE", "TOLVEX_MASQUER"})
            sauves_.push_back({nom, lire_variable(nom)});
    }
    void TearDown() override {
        // A variable that was absent before the test is set to empty text here.
        for (const auto& [nom, valeur] : sauves_) definir_variable(nom, valeur.value_or(""));
    }
    static void environnement(const char* nom, const char* profil, const char* regles) {
        definir_variable("USERNAME", nom);
        definir_variable("USERPROFILE", profil);
        definir_variable("TOLVEX_MASQUER", regles);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> sauves_;
};

TEST_F(Masquage, DemoArreteeRienNeChange) {
    // Each of these settings would alter some of the texts below, so unchanged results prove that
    // the switch alone stops the masking.
    environnement("Compte", "C:\\Users\\Compte", "a=>b;Compte=>X");
    for (const char* t : {"abc", "C:\\Users\\Compte\\Desktop", "Compte", ""})
        EXPECT_EQ(masquer_texte(t, false), t);
    const bool avant = mode_demo.load();
    mode_demo = false;
    EXPECT_EQ(masquer_texte("C:\\Users\\Compte"), "C:\\Users\\Compte");
    mode_demo = true;
    EXPECT_EQ(masquer_texte("C:\\Users\\Compte"), "C:\\Users\\Pimo");
    mode_demo = avant;
}

TEST_F(Masquage, ProfilNomEtRegles) {
    struct Cas {
        const char* nom;
        const char* profil;
        const char* regles;
        const char* texte;
        const char* attendu;
    };
    // The rules run last, on text already masked: the profile becomes C:\Users\Pimo, then
    // "Pimo=>Z" turns it into C:\Users\Z. A rule splits at its first arrow, loses its outer
    // blanks, and may have an empty right side, which deletes the match. Matches go left to right
    // without overlap, so "aa=>b" makes "ba" from "aaa".
    const Cas cas[] = {
        {"Compte", "C:\\Users\\Compte", "", "C:\\Users\\Compte\\Desktop et Compte",
         "C:\\Users\\Pimo\\Desktop et Pimo"},
        // A name of two characters stays; the profile holding it still goes.
        {"Al", "C:\\Users\\Al", "", "C:\\Users\\Al\\Documents, Al", "C:\\Users\\Pimo\\Documents, Al"},
        // Characters, not bytes: "Zoé" has three, "é" one (two bytes).
        {"Zo\u00E9", "", "", "Zo\u00E9 a \u00E9t\u00E9", "Pimo a \u00E9t\u00E9"},
        {"\u00E9\u00E9", "", "", "\u00E9\u00E9", "\u00E9\u00E9"},
        // Case-sensitive.
        {"Compte", "C:\\Users\\Compte", "", "c:\\users\\compte\\Desktop", "c:\\users\\compte\\Desktop"},
        // Faulty rules are skipped; a later rule sees the earlier ones' results.
        {"", "", "a=>b;;=>x;sansfleche;b=>c", "ab", "cc"},
        {"", "", "x=>y=>z", "x", "y=>z"},
        {"", "", "secret=>", "mon secret", "mon "},
        {"", "", " a => b ", "x a y", "x b y"},
        {"", "", "aa=>b", "aaa", "ba"},
        {"Compte", "C:\\Users\\Compte", "Pimo=>Z", "C:\\Users\\Compte", "C:\\Users\\Z"},
        {"", "", ";", "a;b", "a;b"},
    };
    for (const auto& c : cas) {
        // All three variables are set for each row, so nothing carries over from the row before.
        environnement(c.nom, c.profil, c.regles);
        EXPECT_EQ(masquer_texte(c.texte, true), c.attendu) << c.texte << " / " << c.regles;
    }
}
