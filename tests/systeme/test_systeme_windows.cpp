#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <filesystem>

#include "aide/dossier_temp.hpp"
#include "aide/wine.hpp"
#include "commun/utf.hpp"
#include "systeme/systeme.hpp"

using namespace tolvex;

TEST(ListerLecteurs, SeulsLesLecteursFixes) {
    // Under Wine C: is a fixed drive and Q: does not exist.
    const auto liste = lister_lecteurs(1u << 2 | 1u << 16);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].lettre, "C:");
    EXPECT_GT(liste[0].total, 0u);
    EXPECT_LE(liste[0].libre, liste[0].total);
    EXPECT_FALSE(lire_infos_lecteur(16));
    EXPECT_NE(masque_lecteurs() & 1u << 2, 0u);
}

TEST(CiterArgumentWindows, RelueParCommandLineToArgvW) {
    const std::vector<std::string> args = {"",         "a b",          "a\"b",          "C:\\Program Files\\",
                                           "\\\\srv\\x", "x\\\\\"y z",    "\"déjà\" cité", "C:\\a b\\\\",
                                           "--demarrage", commande_tache("C:\\Program Files\\Tolvex\\tolvex.exe")};
    const std::u16string ligne = utf8_vers_utf16(construire_ligne_commande("C:\\Program Files\\x.exe", args));
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(reinterpret_cast<LPCWSTR>(ligne.c_str()), &n);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(n, static_cast<int>(args.size()) + 1);
    EXPECT_EQ(utf16_vers_utf8(reinterpret_cast<const char16_t*>(argv[0])), "C:\\Program Files\\x.exe");
    for (int i = 1; i < n; ++i)
        EXPECT_EQ(utf16_vers_utf8(reinterpret_cast<const char16_t*>(argv[i])), args[i - 1]) << i;
    LocalFree(argv);
}

TEST(CheminExecutable, CheminCompletDuProgramme) {
    const auto exe = chemin_executable();
    ASSERT_TRUE(exe) << exe.erreur();
    EXPECT_NE(exe.valeur().find("test_systeme"), std::string::npos) << exe.valeur();
    EXPECT_EQ(exe.valeur().substr(1, 2), ":\\");
}

using test::sous_wine;

TEST(TacheDemarrage, SupprimerUneTacheAbsenteDonneLErreurDeSchtasks) {
    // Wine's schtasks answers every /Query with 0, and its tasks live in the
    // test prefix; on Windows a real task of the user is left alone.
    if (!sous_wine() && verifier_tache_demarrage()) GTEST_SKIP() << "a Tolvex logon task exists on this machine";
    const auto r = configurer_tache_demarrage(false);
    ASSERT_FALSE(r);
    const std::string& e = r.erreur();
    if (sous_wine()) {
        // Exit code 1 and nothing on its error stream.
        EXPECT_EQ(e, "");
    } else {
        ASSERT_FALSE(e.empty());
        EXPECT_NE(e.front(), ' ');
        EXPECT_NE(e.back(), '\n');
    }
}

TEST(TacheDemarrage, SchtasksDuDossierSysteme) {
    // A program that ends with 0 put under the name schtasks.exe first on
    // PATH and in the current folder, as a user could: the system's own
    // runs, and deleting a task that does not exist still fails.
    if (!sous_wine() && verifier_tache_demarrage()) GTEST_SKIP() << "a Tolvex logon task exists on this machine";
    wchar_t systeme[MAX_PATH + 1];
    const UINT n = GetSystemDirectoryW(systeme, MAX_PATH + 1);
    ASSERT_GT(n, 0u);
    const std::filesystem::path hostname = std::filesystem::path(std::wstring(systeme, n)) / L"hostname.exe";
    if (!std::filesystem::exists(hostname)) GTEST_SKIP() << "no hostname.exe to stand in";
    test::DossierTemp dossier;
    std::filesystem::copy_file(hostname, dossier.natif() / L"schtasks.exe");
    test::VariableTemp path("PATH", dossier.texte() + ";" + lire_variable("PATH").value_or(""));
    const auto avant = std::filesystem::current_path();
    std::filesystem::current_path(dossier.natif());
    const auto r = configurer_tache_demarrage(false);
    std::filesystem::current_path(avant);
    EXPECT_FALSE(r);
}

TEST(Privilege, SauvegardeActivee) {
    // Wine grants every privilege; on Windows only an elevated process has it.
    EXPECT_EQ(activer_privilege_sauvegarde(), est_administrateur());
}
