// The Windows listing: the long-path prefix rule and already prefixed roots.
// Links and junctions cannot be made under Wine; the POSIX build tests them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "aide/wine.hpp"
#include "commun/chemin.hpp"
#include "commun/utf.hpp"
#include "fixture.hpp"
#include "scan/listage.hpp"
#include "scan/scanner.hpp"

using namespace tolvex;
using namespace tolvex::essai;

TEST(ListageWindows, PrefixeLongsChemins) {
    struct Cas {
        const char* chemin;
        const wchar_t* natif;
    };
    const Cas cas[] = {
        {"C:\\", L"\\\\?\\C:\\"},
        {"C:\\Users\\Zoé", L"\\\\?\\C:\\Users\\Zoé"},
        {"\\\\serveur\\partage", L"\\\\serveur\\partage"},
        {"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
        // Made normal first: the prefix would make ".." a name.
        {"C:\\Users\\x\\..\\Zoé\\.\\Bureau", L"\\\\?\\C:\\Users\\Zoé\\Bureau"},
    };
    for (const Cas& c : cas) EXPECT_EQ(natif_a_lister(c.chemin), c.natif) << c.chemin;
    // The root of the current drive, never the prefix alone.
    const CheminNatif racine = natif_a_lister("\\");
    EXPECT_TRUE(racine.size() == 7 && racine.rfind(L"\\\\?\\", 0) == 0 && racine.substr(5) == L":\\")
        << std::string(racine.begin(), racine.end());
    EXPECT_EQ(natif_enfant(L"\\\\?\\C:\\", L"Windows"), L"\\\\?\\C:\\Windows");
    EXPECT_EQ(natif_enfant(L"\\\\?\\C:\\Users", L"Zoé"), L"\\\\?\\C:\\Users\\Zoé");
    // A name with an unpaired surrogate keeps it: no UTF-8 text in between.
    const wchar_t isole[] = {L'x', static_cast<wchar_t>(0xDC00), L'y', 0};
    EXPECT_EQ(natif_enfant(L"\\\\?\\C:\\", isole), std::wstring(L"\\\\?\\C:\\") + isole);
}

TEST(ListageWindows, RacineDejaPrefixee) {
    Fixture f;
    f.fichier("a", 3);
    f.fichier("b/c", taille_gros_fichier);
    Progression p;
    const Analyse simple = scanner_lecteur(f.chemin(), p);
    const std::string prefixee = "\\\\?\\" + f.chemin();
    const Analyse a = scanner_lecteur(prefixee, p);
    EXPECT_EQ(a.arbre.nom, prefixee);
    EXPECT_FALSE(a.arbre.illisible);
    EXPECT_EQ(a.arbre.octets, 3 + taille_gros_fichier);
    EXPECT_EQ(a.arbre.fichiers, 2u);
    EXPECT_EQ(a.arbre.enfants, simple.arbre.enfants);
    ASSERT_EQ(a.gros_fichiers.size(), 1u);
    EXPECT_EQ(a.gros_fichiers[0].chemin, prefixee + "\\b\\c");
}

TEST(ListageWindows, RacineDeLecteur) {
    // Wine keeps its drives in the prefix's dosdevices folder, so a letter
    // defined here would not reach the fixture; and while it exists,
    // GetLogicalDrives in the test programs running beside this one may miss
    // other drives, C: included.
    if (test::sous_wine())
        GTEST_SKIP() << "Wine: a defined drive letter does not reach its folder";
    Fixture f;
    f.fichier("pagefile.sys", taille_gros_fichier + 1);
    f.fichier("Windows/gros.bin", taille_gros_fichier);
    // A drive letter of our own on the fixture, as C:\ is on the system.
    const std::wstring cible = L"\\??\\" + f.natif().wstring();
    wchar_t lettre = 0;
    for (wchar_t l = L'T'; l <= L'Y' && !lettre; ++l) {
        const wchar_t nom[] = {l, L':', 0};
        wchar_t existant[MAX_PATH];
        if (QueryDosDeviceW(nom, existant, MAX_PATH) == 0 && DefineDosDeviceW(DDD_RAW_TARGET_PATH, nom, cible.c_str()))
            lettre = l;
    }
    if (!lettre) GTEST_SKIP() << "no free drive letter can be defined here";
    const wchar_t nom[] = {lettre, L':', 0};
    struct Retrait {
        const wchar_t* nom;
        std::wstring cible;
        ~Retrait() {
            DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, nom,
                             cible.c_str());
        }
    } retrait{nom, cible};
    const std::wstring test = std::wstring(nom) + L"\\Windows";
    ASSERT_NE(GetFileAttributesW(test.c_str()), INVALID_FILE_ATTRIBUTES) << "the defined letter does not reach the fixture";

    const std::string racine = std::string(1, static_cast<char>(lettre)) + ":\\";
    Progression p;
    const Analyse a = scanner_lecteur(racine, p);
    EXPECT_EQ(a.arbre.nom, racine);
    ASSERT_FALSE(a.arbre.illisible);
    ASSERT_EQ(a.arbre.enfants.size(), 1u);
    EXPECT_EQ(a.arbre.enfants[0].nom, "Windows");
    EXPECT_EQ(a.gros_fichiers, (std::vector<GrosFichier>{{racine + "pagefile.sys", taille_gros_fichier + 1},
                                                         {racine + "Windows\\gros.bin", taille_gros_fichier}}));
}

TEST(ListageWindows, NomAvecSurrogatIsole) {
    Fixture f;
    f.fichier("voisin/a", 5);
    // A name no UTF-8 text can hold: its child paths must come from the
    // listing's UTF-16 name, not from the U+FFFD of its text.
    const std::wstring nom = std::wstring(L"x") + static_cast<wchar_t>(0xD800) + L"y";
    const std::wstring dossier = chemin_natif(f.chemin()).wstring() + L"\\" + nom;
    if (!CreateDirectoryW(dossier.c_str(), nullptr))
        // Wine cannot give a file such a name (error 2).
        GTEST_SKIP() << "this system refuses the name (error " << GetLastError() << ")";
    const std::wstring sous = dossier + L"\\sous";
    ASSERT_TRUE(CreateDirectoryW(sous.c_str(), nullptr));
    for (const auto& [chemin, taille] : {std::pair{dossier + L"\\f", 7u}, std::pair{sous + L"\\g", 11u}}) {
        HANDLE h = CreateFileW(chemin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        const std::string octets(taille, 'o');
        DWORD ecrits = 0;
        EXPECT_TRUE(WriteFile(h, octets.data(), taille, &ecrits, nullptr));
        CloseHandle(h);
    }

    Progression p;
    const Analyse a = scanner_lecteur(f.chemin(), p);
    EXPECT_EQ(a.illisibles, 0u);
    const Noeud* n = enfant(a.arbre, "x\xEF\xBF\xBDy");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->illisible);
    EXPECT_EQ(n->octets, 18u);
    EXPECT_EQ(n->fichiers, 2u);
    EXPECT_EQ(n->dossiers, 1u);
    EXPECT_EQ(a.arbre.octets, 23u);
    const std::wstring fichiers[] = {sous + L"\\g", dossier + L"\\f"};
    for (const auto& c : fichiers) DeleteFileW(c.c_str());
    RemoveDirectoryW(sous.c_str());
    RemoveDirectoryW(dossier.c_str());
}
