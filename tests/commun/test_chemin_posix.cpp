/*
 * Checks the mapping between Windows-style paths and native POSIX ones, driven by the drive table
 * in TOLVEX_LECTEURS. The tests set that variable first, then convert, since the expected folders
 * follow from it. Fixed cases cover both directions, and generated paths check that no mix of dots
 * and separators leaves the drive's folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string_view>

#include "aide/chemins_generes.hpp"
#include "aide/dossier_temp.hpp"
#include "commun/chemin.hpp"

using namespace tolvex;

TEST(CheminPosix, TableDesLecteurs) {
    // The second entry has a lower-case letter and a final slash, yet must serve D: and join
    // without doubling the slash: D:\Jeux\a.iso gives /mnt/data/Jeux/a.iso.
    setenv("TOLVEX_LECTEURS", "C:=/;d:=/mnt/data/;E:=relatif;bad;F=/x", 1);
    struct Cas {
        const char* windows;
        const char* natif;
    };
    const Cas cas[] = {
        {"C:\\", "/"},
        {"C:", "/"},
        {"c:\\Users\\Zoé", "/Users/Zoé"},
        {"D:\\", "/mnt/data"},
        {"D:\\Jeux\\a.iso", "/mnt/data/Jeux/a.iso"},
        {"/tmp/x\\Tolvex", "/tmp/x/Tolvex"},
        {".\\Tolvex", "./Tolvex"},
    };
    for (const auto& c : cas) EXPECT_EQ(chemin_natif(c.windows).string(), c.natif) << c.windows;
    // A drive outside the table never reaches a real folder.
    EXPECT_FALSE(std::filesystem::exists(chemin_natif("Q:\\")));
    EXPECT_FALSE(std::filesystem::exists(chemin_natif("F:\\")));

    // Both C: (/) and D: (/mnt/data) contain this path; the deeper folder must win.
    EXPECT_EQ(chemin_depuis_natif("/mnt/data/Jeux"), "D:\\Jeux");
    EXPECT_EQ(chemin_depuis_natif("/mnt/data"), "D:\\");
    // Shares its first characters with D:'s folder without lying in it: a match has to end at a
    // component boundary, so C: takes the path.
    EXPECT_EQ(chemin_depuis_natif("/mnt/database"), "C:\\mnt\\database");
    EXPECT_EQ(chemin_depuis_natif("/root"), "C:\\root");
    unsetenv("TOLVEX_LECTEURS");
    EXPECT_EQ(chemin_natif("C:\\etc").string(), "/etc");
}

TEST(CheminPosix, Joindre) {
    EXPECT_EQ(joindre_chemin("C:\\", "Windows"), "C:\\Windows");
    EXPECT_EQ(joindre_chemin("C:\\Users", "x"), "C:\\Users\\x");
}

TEST(CheminPosix, PointPointResteDansLeDossierDuLecteur) {
    test::VariableTemp table("TOLVEX_LECTEURS", "C:=/lecteurs/c;D:=/");
    struct Cas {
        const char* windows;
        const char* natif;
    };
    // A ".." at the drive's root is dropped, not passed on: C:\..\..\etc stays under /lecteurs/c.
    // A final separator survives, as in /lecteurs/c/a/c/.
    const Cas cas[] = {
        {"C:..", "/lecteurs/c"},
        {"C:..\\x", "/lecteurs/c/x"},
        {"C:\\..\\..\\etc", "/lecteurs/c/etc"},
        {"c:/a/../../b", "/lecteurs/c/b"},
        {"C:\\a\\.\\b\\..\\c\\", "/lecteurs/c/a/c/"},
        {"C:\\a\\b\\..", "/lecteurs/c/a"},
        {"C:\\...\\x. ", "/lecteurs/c/.../x. "},  // names of their own here
        {"C:\\Temp\\..\\Windows", "/lecteurs/c/Windows"},
        {"D:\\..", "/"},
        {"D:..\\..\\etc", "/etc"},
    };
    for (const auto& c : cas) EXPECT_EQ(chemin_natif(c.windows).string(), c.natif) << c.windows;
}

TEST(CheminPosix, PointPointGenereResteDansLeDossierDuLecteur) {
    test::VariableTemp table("TOLVEX_LECTEURS", "C:=/lecteurs/c");
    static constexpr std::string_view debuts[] = {"C:", "C:\\", "c:/", "C:..", "c:\\.."};
    test::CheminsGeneres g(86400);
    for (int i = 0; i < 20'000; ++i) {
        const std::string p = g.suivant(debuts, 12);
        const std::string n = chemin_natif(p).string();
        // The slash in the prefix matters: without it a sibling such as /lecteurs/cx would pass.
        ASSERT_TRUE(n == "/lecteurs/c" || n.starts_with("/lecteurs/c/")) << p << " -> " << n;
        // Nothing left for the kernel to resolve, which would follow links.
        for (const auto& composant : std::filesystem::path(n))
            ASSERT_TRUE(composant != "." && composant != "..") << p << " -> " << n;
    }
}
