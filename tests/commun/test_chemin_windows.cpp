#include <gtest/gtest.h>

#include <filesystem>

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
        // The prefix makes "." and ".." names: the path is made normal first.
        {"C:\\users\\x\\AppData\\..\\dd\\Tolvex", L"\\\\?\\C:\\users\\x\\dd\\Tolvex"},
        {"C:\\a\\.\\b\\..\\..\\..\\c", L"\\\\?\\C:\\c"},
        {"C:/a/../b", L"\\\\?\\C:\\b"},
        {"\\\\serveur\\partage\\x\\..\\y", L"\\\\serveur\\partage\\y"},
        // A listed name may end with dots or blanks: kept when nothing needs normalising.
        {"C:\\Temp\\fin.", L"\\\\?\\C:\\Temp\\fin."},
        {"C:\\Temp\\fin ", L"\\\\?\\C:\\Temp\\fin "},
        {"C:\\Temp\\..x\\a..", L"\\\\?\\C:\\Temp\\..x\\a.."},
    };
    for (const auto& c : cas) EXPECT_EQ(chemin_natif(c.entree).wstring(), c.natif) << c.entree;
    // A relative path becomes absolute, under the current folder, with the prefix.
    const std::filesystem::path courant = std::filesystem::current_path();
    EXPECT_EQ(chemin_natif(".\\Tolvex").wstring(), L"\\\\?\\" + (courant / L"Tolvex").wstring());
    EXPECT_EQ(chemin_depuis_natif(L"\\\\?\\C:\\Users"), "C:\\Users");
    EXPECT_EQ(joindre_chemin("C:\\", "Windows"), "C:\\Windows");
}

TEST(CheminWindows, PointPointResteSurSonLecteur) {
    // A drive-relative path starts from the drive's current folder and
    // climbs no higher than its root; a share's root holds the same way.
    const std::filesystem::path avant = std::filesystem::current_path();
    std::filesystem::current_path(L"C:\\windows\\system32");
    struct Cas {
        const char* entree;
        const wchar_t* natif;
    };
    const Cas cas[] = {
        {"C:..", L"\\\\?\\C:\\windows"},
        {"C:..\\x", L"\\\\?\\C:\\windows\\x"},
        {"c:..\\..\\..\\x", L"\\\\?\\C:\\x"},  // the current folder spells the drive
        {"C:\\..\\..\\x", L"\\\\?\\C:\\x"},
        {"\\\\serveur\\partage\\..\\..\\x", L"\\\\serveur\\partage\\x"},
    };
    for (const auto& c : cas) EXPECT_EQ(chemin_natif(c.entree).wstring(), c.natif) << c.entree;
    std::filesystem::current_path(avant);
}
