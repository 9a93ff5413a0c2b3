#include <gtest/gtest.h>

#include "commun/chemin.hpp"

using namespace tolvex;

TEST(CheminWindows, PrefixeLong) {
    struct Cas {
        const char* entree;
        const wchar_t* natif;
    };
    const Cas cas[] = {
        {"C:\\", L"\\\\?\\C:\\"},
        {"C:\\Users\\Zoé", L"\\\\?\\C:\\Users\\Zoé"},
        {"\\\\serveur\\partage", L"\\\\serveur\\partage"},
        {"\\\\?\\D:\\x", L"\\\\?\\D:\\x"},
        {".\\Tolvex", L".\\Tolvex"},
    };
    for (const auto& c : cas) EXPECT_EQ(chemin_natif(c.entree).wstring(), c.natif) << c.entree;
    EXPECT_EQ(chemin_depuis_natif(L"\\\\?\\C:\\Users"), "C:\\Users");
    EXPECT_EQ(joindre_chemin("C:\\", "Windows"), "C:\\Windows");
}
