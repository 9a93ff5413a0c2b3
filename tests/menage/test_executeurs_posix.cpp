// The runner with the system's own shell tools, and what the POSIX build
// does for the Windows-only programs.
#include <gtest/gtest.h>

#include "menage/actions.hpp"
#include "menage/executeurs.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

// The script is one argument after -c, so the runner itself interprets nothing in it.
ResultatExecution sh(const std::string& script) { return executer_programme("sh", {"-c", script}); }

TEST(ExecuteursPosix, AvecLeShell) {
    // Twelve lines are written and six kept: the last four of the output, then the two errors.
    EXPECT_EQ(sh("i=1; while [ $i -le 10 ]; do echo \"ligne $i\"; i=$((i+1)); done; echo e1 >&2; echo e2 >&2"),
              (ResultatExecution{true, "ligne 7\nligne 8\nligne 9\nligne 10\ne1\ne2"}));
    // The backslashes are doubled for C++, so printf receives "\r\n" as letters and makes the line
    // ends itself. The empty line and the one of spaces are then dropped.
    EXPECT_EQ(executer_programme("printf", {"a\\r\\n\\r\\n  \\r\\nb\\r\\n"}), (ResultatExecution{true, "a\nb"}));
    EXPECT_EQ(sh("exit 1"), (ResultatExecution{false, ""}));
    // Nothing after the bar shows that the last argument arrived empty, and the quotes and
    // backslashes come back untouched.
    EXPECT_EQ(executer_programme("printf", {"%s|%s", "dit \"bonjour\" \\\"x\\\"", ""}),
              (ResultatExecution{true, "dit \"bonjour\" \\\"x\\\"|"}));
    // A signal is no exit code 0.
    EXPECT_FALSE(sh("kill -9 $$").succes);
}

TEST(ExecuteursPosix, NomNuCherchePath) {
    Doublures d;
    d.ajouter("outil-tolvex");
    EXPECT_EQ(executer_programme("outil-tolvex", {"x"}), (ResultatExecution{true, "[x]"}));
}

TEST(ExecuteursPosix, LeCheminDonneAuProgrammePasseParLaTableDesLecteurs) {
    Arbre a;
    a.fichier("projet/Cargo.toml", 10);
    a.dossier("projet/target");
    // D: stands for the test folder, so "D:\projet" must reach the program as that folder followed
    // by "/projet", with the separators turned as well.
    test::VariableTemp table("TOLVEX_LECTEURS", "C:=/;D:=" + a.racine().string());
    const std::string racine = a.racine().string();
    const auto r = appliquer_action(Programme{chemin_sonde(), {"{chemin}", "x={chemin}"}}, "D:\\projet", {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    // The conversion applies wherever the path is put in, also after "x=".
    EXPECT_EQ(r.valeur().sortie, "[" + racine + "/projet]\n[x=" + racine + "/projet]");

    Doublures d;
    d.ajouter("cargo");
    // The drive letter is found in the table whatever its case.
    const auto cargo = appliquer_action(CargoClean{}, "d:\\projet\\target", {});
    ASSERT_TRUE(cargo.ok()) << cargo.erreur();
    EXPECT_EQ(cargo.valeur().sortie, "[clean]\n[--manifest-path]\n[" + racine + "/projet/Cargo.toml]");
}

TEST(ExecuteursPosix, ProgrammesWindowsAbsents) {
    // No powershell.exe nor dism.exe here: a start error, as on a Windows
    // without them.
    for (const bool en : {false, true}) {
        Langue l(en);
        const auto point = creer_point_restauration("x");
        ASSERT_FALSE(point.ok());
        // The words come from the system, so they are the same whichever language is set.
        EXPECT_EQ(point.erreur(), "powershell.exe : No such file or directory (os error 2)");
        const auto dism = appliquer_action(Dism{}, "C:\\", {});
        ASSERT_FALSE(dism.ok());
        EXPECT_EQ(dism.erreur(), "dism.exe : No such file or directory (os error 2)");
    }
}

TEST(ExecuteursPosix, CorbeilleIndisponible) {
    for (const bool en : {false, true}) {
        Langue l(en);
        const auto r = appliquer_action(Corbeille{}, "D:\\$Recycle.Bin", {});
        ASSERT_FALSE(r.ok());
        // POSIX has no Recycle Bin to empty: the action fails with a fixed code, and only the
        // words around it are translated.
        EXPECT_EQ(r.erreur(), en ? "Recycle Bin failed (code 0x80004001)" : "échec de la Corbeille (code 0x80004001)");
    }
}

}  // namespace
}  // namespace tolvex::essai_menage
