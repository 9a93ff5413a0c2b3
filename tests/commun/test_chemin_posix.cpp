#include <gtest/gtest.h>
#include <stdlib.h>

#include "commun/chemin.hpp"

using namespace tolvex;

TEST(CheminPosix, TableDesLecteurs) {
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

    EXPECT_EQ(chemin_depuis_natif("/mnt/data/Jeux"), "D:\\Jeux");
    EXPECT_EQ(chemin_depuis_natif("/mnt/data"), "D:\\");
    EXPECT_EQ(chemin_depuis_natif("/mnt/database"), "C:\\mnt\\database");
    EXPECT_EQ(chemin_depuis_natif("/root"), "C:\\root");
    unsetenv("TOLVEX_LECTEURS");
    EXPECT_EQ(chemin_natif("C:\\etc").string(), "/etc");
}

TEST(CheminPosix, Joindre) {
    EXPECT_EQ(joindre_chemin("C:\\", "Windows"), "C:\\Windows");
    EXPECT_EQ(joindre_chemin("C:\\Users", "x"), "C:\\Users\\x");
}
