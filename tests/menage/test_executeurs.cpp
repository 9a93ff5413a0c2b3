// The runners with a real child program, the restore-point script and the
// descriptions.
#include <gtest/gtest.h>

#include "menage/actions.hpp"
#include "menage/executeurs.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

TEST(GarderSortie, Decoupage) {
    struct Cas {
        const char* sortie;
        const char* erreurs;
        const char* attendu;
    } const cas[] = {
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "e1\ne2\n", "7\n8\n9\n10\ne1\ne2"},
        {"a\r\n\r\nb\r\n", "", "a\nb"},
        {"1\n \t\n2\n\u00A0\n3\n\u3000\n4\n\n5\n6\n7", "", "2\n3\n4\n5\n6\n7"},
        {"", "", ""},
        {" \r\n\t", "\n\n", ""},
        {"", "seule erreur\n", "seule erreur"},
        {"sortie", "", "sortie"},
        {"\u3000 x \u2029", "", "x"},
        {"  a\n  b  ", "", "a\n  b"},
        {"a\rb\n", "", "a\rb"},
        {"bad \xFF\xFE end", "", "bad \uFFFD\uFFFD end"},
        {"1\n2\n3\n4\n5\n6\n7\n8", "", "3\n4\n5\n6\n7\n8"},
        {"o", "e1\ne2\ne3\ne4\ne5\ne6\ne7", "e2\ne3\ne4\ne5\ne6\ne7"},
    };
    for (const auto& c : cas) EXPECT_EQ(garder_sortie(c.sortie, c.erreurs), c.attendu) << c.sortie << "|" << c.erreurs;
}

// Starts the probe as a real child process, so these tests cover the passing of arguments, the
// pipes and the exit code together.
ResultatExecution sonde(const std::vector<std::string>& args) { return executer_programme(chemin_sonde(), args); }

TEST(Executeurs, DixLignesEtDeuxErreurs) {
    EXPECT_EQ(sonde({"lignes", "10", "2", "0"}),
              (ResultatExecution{true, "sortie 7\nsortie 8\nsortie 9\nsortie 10\nerreur 1\nerreur 2"}));
}

TEST(Executeurs, FinsDeLigneWindowsEtLignesBlanches) {
    // Each of the seven lines is followed by an empty one and one of a space and a tab. These must
    // go before the count of six, or only two or so of the real lines would be left.
    EXPECT_EQ(sonde({"lignes", "7", "0", "0", "crlf", "blancs"}),
              (ResultatExecution{true, "sortie 2\nsortie 3\nsortie 4\nsortie 5\nsortie 6\nsortie 7"}));
}

TEST(Executeurs, CodeDeSortieSansRienEcrire) {
    // A failure without output gives an empty text; the runner adds no message of its own.
    EXPECT_EQ(sonde({"lignes", "0", "0", "1"}), (ResultatExecution{false, ""}));
    // What the child wrote is kept when it fails, since callers use it as the error text.
    EXPECT_EQ(sonde({"lignes", "1", "0", "2"}), (ResultatExecution{false, "sortie 1"}));
}

TEST(Executeurs, GrandesSortiesSurLesDeuxFlux) {
    // Far more than a pipe holds, on both streams at once: the child only
    // ends when both are read as they come.
    EXPECT_EQ(sonde({"lignes", "100000", "100000", "0"}),
              (ResultatExecution{true, "erreur 99995\nerreur 99996\nerreur 99997\nerreur 99998\nerreur 99999\nerreur "
                                       "100000"}));
}

// The child must find the end of its input at once. With the input of the test program left open
// to it, a program that reads could wait forever.
TEST(Executeurs, EntreeFermee) { EXPECT_EQ(sonde({"entree"}), (ResultatExecution{true, "lus 0"})); }

TEST(Executeurs, ProgrammeAbsent) {
    // A program that can't be started gives its name, " : " and the system's message, in the same
    // result type as a program that ran and failed.
    const auto r = executer_programme("tolvex-programme-absent", {"x"});
    EXPECT_FALSE(r.succes);
    // rfind from position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(r.texte.rfind("tolvex-programme-absent : ", 0), 0u) << r.texte;
    // Only the number is compared, because the words before it depend on the system; 2 stands for
    // a file not found on both POSIX and Windows.
    EXPECT_NE(r.texte.find("(os error 2)"), std::string::npos) << r.texte;
}

TEST(Executeurs, ArgumentsIntacts) {
    // The first two sets hold what is easily lost when arguments are joined into one Windows
    // command line: empty ones, quotes, backslashes at the end. The third holds what a shell would
    // expand or interpret. "{chemin}" stays too, as the replacement belongs to appliquer_action
    // and not to the runner. Six arguments a set is the most that fits: with a seventh line the
    // first would be cut from the output.
    const std::vector<std::vector<std::string>> lots = {
        {"simple", "", "a b", "tab\there", "dit \"bonjour\"", "\"\""},
        {"fin\\", "fin blanc\\", "a\\\\b\\\"c", "\\\\serveur\\part", "été ’ 日本", "  bords  "},
        {"%PATH%", "a&b|c<d>e^f", "(x)", "!y!", "*?", "{chemin}"},
    };
    for (const auto& args : lots) {
        std::string attendu;
        // {"a", "b"} gives "[a]" and "[b]" on two lines. The brackets keep an empty argument from
        // being dropped as a blank line and the spaces of "  bords  " from being trimmed.
        for (const auto& a : args) attendu += (attendu.empty() ? "[" : "\n[") + a + "]";
        EXPECT_EQ(sonde(args), (ResultatExecution{true, attendu}));
    }
}

TEST(Executeurs, EchecAvecSaSortie) {
    // The child inherits the environment of the test, which is how the exit code reaches it
    // without an argument.
    test::VariableTemp code("SONDE_CODE", "3");
    EXPECT_EQ(sonde({"a", "b"}), (ResultatExecution{false, "[a]\n[b]"}));
    Arbre a;
    const auto r = appliquer_action(Programme{chemin_sonde(), {"{chemin}"}}, a.chemin(), {});
    ASSERT_FALSE(r.ok());
    // When the program fails, appliquer_action returns its output as the error.
    EXPECT_EQ(r.erreur(), "[" + chemin_donne(a) + "]");
}

// The program gets the path as its own file calls take it (on POSIX the
// native one, through the drive table).
TEST(Executeurs, ProgrammeAvecLeChemin) {
    Arbre a;
    // The space in the name checks that the path stays within one argument, both alone and inside
    // "--dir=".
    a.dossier("a b");
    const auto r = appliquer_action(Programme{chemin_sonde(), {"{chemin}", "--dir={chemin}"}}, a.chemin("a b"), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    const std::string donne = chemin_donne(a, "a b");
    // For a program only the text is filled in; the three numbers stay 0.
    EXPECT_EQ(r.valeur(), (ResultatAction{"[" + donne + "]\n[--dir=" + donne + "]", 0, 0, 0}));
}

// Expected before every command: it makes PowerShell write its output in UTF-8, which the runner
// can then read without loss of accents.
const std::string prefixe_ps = "[Console]::OutputEncoding=[Text.Encoding]::UTF8; ";

// What the probe prints when it is started as powershell.exe, one argument a line. That makes
// exactly six lines, the most the runner keeps, so one more option would push "[-NoProfile]" out
// of the result. The command has to be a single line for the same reason.
std::string appel_powershell(const std::string& commande) {
    return "[-NoProfile]\n[-NonInteractive]\n[-ExecutionPolicy]\n[Bypass]\n[-Command]\n[" + prefixe_ps + commande + "]";
}

TEST(Executeurs, PowerShellEtActionsQuiLeLancent) {
    if (!outils_systeme_remplacables())
        GTEST_SKIP() << "powershell.exe and dism.exe come from the system folder only (see ExecuteursWindows)";
    Doublures d;
    d.ajouter("powershell.exe");
    d.ajouter("dism.exe");
    // The quotes inside the command must arrive as they are, within one argument.
    EXPECT_EQ(executer_powershell("Write-Output \"a \\\"b\\\" c\""),
              (ResultatExecution{true, appel_powershell("Write-Output \"a \\\"b\\\" c\"")}));

    // This command works on the system's own cache, so the path given does not appear in it.
    const auto cache = appliquer_action(CacheLivraison{}, "C:\\x", {});
    ASSERT_TRUE(cache.ok()) << cache.erreur();
    EXPECT_EQ(cache.valeur().sortie, appel_powershell("Delete-DeliveryOptimizationCache -Force"));

    // The path reaches the script as the variable $Chemin, set before it, and is not pasted into
    // its text. The apostrophe is doubled in that literal and the script itself is left unchanged.
    const auto script = appliquer_action(Powershell{"Remove-Item \"$Chemin\\*.tmp\""}, "C:\\l'été", {});
    ASSERT_TRUE(script.ok()) << script.erreur();
    EXPECT_EQ(script.valeur().sortie,
              appel_powershell("$ErrorActionPreference='Continue'; $Chemin='C:\\l''été'; Remove-Item \"$Chemin\\*.tmp\""));

    const auto dism = appliquer_action(Dism{}, "C:\\", {});
    ASSERT_TRUE(dism.ok()) << dism.erreur();
    EXPECT_EQ(dism.valeur(), (ResultatAction{"[/Online]\n[/Cleanup-Image]\n[/StartComponentCleanup]", 0, 0, 0}));

    test::VariableTemp code("SONDE_CODE", "1");
    const auto echec = appliquer_action(CacheLivraison{}, "C:\\x", {});
    ASSERT_FALSE(echec.ok());
    EXPECT_EQ(echec.erreur(), appel_powershell("Delete-DeliveryOptimizationCache -Force"));
}

TEST(Executeurs, PointDeRestauration) {
    if (!outils_systeme_remplacables())
        GTEST_SKIP() << "powershell.exe comes from the system folder only (see ExecuteursWindows)";
    Doublures d;
    d.ajouter("powershell.exe");
    // creer_point_restauration takes the language in force, while script_point_restauration is
    // given it below as false; the two must agree for the texts to be equal.
    Langue l(false);
    const auto ok = creer_point_restauration("Caches d'npm");
    ASSERT_TRUE(ok.ok()) << ok.erreur();
    // On success the value is the output of the script, which in real use is its sentence about
    // the restore point.
    EXPECT_EQ(ok.valeur(), appel_powershell(script_point_restauration("Caches d'npm", false)));

    test::VariableTemp code("SONDE_CODE", "1");
    // With exit code 1 the same output comes back as the error.
    const auto echec = creer_point_restauration("x");
    ASSERT_FALSE(echec.ok());
    EXPECT_EQ(echec.erreur(), appel_powershell(script_point_restauration("x", false)));
}

TEST(Executeurs, CargoCleanSurLeManifeste) {
    Doublures d;
    d.ajouter("cargo");
    Arbre a;
    // The manifest lies beside target, in its parent folder, and that is where the action looks
    // for it.
    a.fichier("projet/Cargo.toml", 10);
    a.dossier("projet/target");
    const auto r = appliquer_action(CargoClean{}, a.chemin("projet/target"), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    // cargo gets the full path of the manifest, so the result does not depend on the current
    // folder.
    EXPECT_EQ(r.valeur().sortie, "[clean]\n[--manifest-path]\n[" + chemin_donne(a, "projet/Cargo.toml") + "]");
}

TEST(PointDeRestauration, Script) {
    // The script counts the restore points before and after the request. A higher count means one
    // was created; if it has not risen, a last point less than 24 hours old is accepted, and
    // otherwise the script throws. The catch writes the message and exits with 1, which the runner
    // sees as a failure. The @( ) makes .Count work for no point or a single one.
    EXPECT_EQ(
        script_point_restauration("Cache d'npm", false),
        "try { $ErrorActionPreference='Stop'; $av = @(Get-ComputerRestorePoint -ErrorAction SilentlyContinue).Count; "
        "Checkpoint-Computer -Description 'Tolvex : Cache d''npm' -RestorePointType MODIFY_SETTINGS -WarningAction "
        "SilentlyContinue; $pts = @(Get-ComputerRestorePoint); if ($pts.Count -gt $av) { 'Point de restauration "
        "créé.' } else { $d = $pts | Select-Object -Last 1; $t = if ($d) { "
        "[Management.ManagementDateTimeConverter]::ToDateTime($d.CreationTime) } else { $null }; if ($t -and $t -gt "
        "(Get-Date).AddHours(-24)) { 'Point de restauration récent gardé (' + $t.ToString('dd/MM HH:mm') + ').' } "
        "else { throw 'aucun point de restauration possible (protection du système désactivée ?)' } } } catch { "
        "Write-Output $_.Exception.Message; exit 1 }");
    // Braces in the name must come out unchanged, which would not be so if the name were read as a
    // format string. The date format follows the language too.
    EXPECT_EQ(
        script_point_restauration("{} braces", true),
        "try { $ErrorActionPreference='Stop'; $av = @(Get-ComputerRestorePoint -ErrorAction SilentlyContinue).Count; "
        "Checkpoint-Computer -Description 'Tolvex : {} braces' -RestorePointType MODIFY_SETTINGS -WarningAction "
        "SilentlyContinue; $pts = @(Get-ComputerRestorePoint); if ($pts.Count -gt $av) { 'Restore point created.' } "
        "else { $d = $pts | Select-Object -Last 1; $t = if ($d) { "
        "[Management.ManagementDateTimeConverter]::ToDateTime($d.CreationTime) } else { $null }; if ($t -and $t -gt "
        "(Get-Date).AddHours(-24)) { 'Recent restore point kept (' + $t.ToString('yyyy-MM-dd HH:mm') + ').' } else "
        "{ throw 'no restore point possible (System Protection turned off?)' } } } catch { Write-Output "
        "$_.Exception.Message; exit 1 }");
}

TEST(DecrireAction, ChaqueVariante) {
    // The file has to exist: the description looks at the path, and says "this file" for f.log but
    // speaks of a folder for a path that is absent.
    Arbre a;
    a.fichier("f.log", 1);
    const std::string dossier = a.chemin(), fichier = a.chemin("f.log"), absent = a.chemin("absent");
    // In Supprimer the values are the pattern, the age in days and the size in MB. A 0 leaves its
    // condition out of the sentence, and so does the pattern "*": {"*.dmp", 0, 100} speaks of the
    // pattern and of 100 MB, but of no age.
    struct Cas {
        Action action;
        std::string chemin;
        const char* fr;
        const char* en;
    } const cas[] = {
        {Aucune{}, dossier, "Aucune action : information seulement.", "No action: information only."},
        {Supprimer{}, dossier,
         "Supprime tous les fichiers de ce dossier et de ses sous-dossiers. Le dossier lui-même est gardé ; les "
         "fichiers en cours d'usage sont ignorés.",
         "Deletes all files in this folder and its subfolders. The folder itself is kept; files in use are skipped."},
        {Supprimer{"*.dmp", 0, 100}, dossier,
         "Supprime les fichiers « *.dmp » de ce dossier et de ses sous-dossiers, d'au moins 100 Mo. Le dossier "
         "lui-même est gardé ; les fichiers en cours d'usage sont ignorés.",
         "Deletes the \"*.dmp\" files in this folder and its subfolders, of at least 100 MB. The folder itself is "
         "kept; files in use are skipped."},
        {Supprimer{"*", 2, 0}, fichier, "Supprime ce fichier, modifiés il y a plus de 2 jours.",
         "Deletes this file, modified more than 2 days ago."},
        {Supprimer{"*.tmp", 7, 5}, absent,
         "Supprime les fichiers « *.tmp » de ce dossier et de ses sous-dossiers, modifiés il y a plus de 7 jours, "
         "d'au moins 5 Mo. Le dossier lui-même est gardé ; les fichiers en cours d'usage sont ignorés.",
         "Deletes the \"*.tmp\" files in this folder and its subfolders, modified more than 7 days ago, of at least "
         "5 MB. The folder itself is kept; files in use are skipped."},
        {Corbeille{}, dossier, "Vide la Corbeille de ce lecteur (fonction de Windows).",
         "Empties this drive's Recycle Bin (Windows function)."},
        {Dism{}, dossier,
         "Lance DISM /Online /Cleanup-Image /StartComponentCleanup, la méthode de Windows pour retirer les "
         "composants remplacés. Peut durer plusieurs minutes.",
         "Runs DISM /Online /Cleanup-Image /StartComponentCleanup, Windows' own way to remove superseded "
         "components. May take several minutes."},
        {CargoClean{}, dossier,
         "Lance « cargo clean » sur le projet Rust de ce dossier target (il se reconstruit à la compilation "
         "suivante).",
         "Runs \"cargo clean\" on the Rust project of this target folder (rebuilt on the next compilation)."},
        {CacheLivraison{}, dossier, "Lance Delete-DeliveryOptimizationCache, la commande de Windows qui vide ce cache.",
         "Runs Delete-DeliveryOptimizationCache, the Windows command that empties this cache."},
        {Programme{"npm", {"cache", "clean", "--force"}}, dossier, "Lance le programme : npm cache clean --force",
         "Runs the program: npm cache clean --force"},
        {Programme{"outil", {"{chemin}"}}, dossier, "Lance le programme : outil {chemin}",
         "Runs the program: outil {chemin}"},
        {Programme{"outil", {}}, dossier, "Lance le programme : outil ", "Runs the program: outil "},
        {Powershell{"Get-ChildItem $Chemin\nexit 0"}, dossier,
         "Exécute ce script PowerShell ($Chemin = le chemin ci-dessus) :\nGet-ChildItem $Chemin\nexit 0",
         "Runs this PowerShell script ($Chemin = the path above):\nGet-ChildItem $Chemin\nexit 0"},
    };
    // The language is passed explicitly here, so the one in force plays no part.
    for (const auto& c : cas) {
        EXPECT_EQ(decrire_action(c.action, c.chemin, false), c.fr);
        EXPECT_EQ(decrire_action(c.action, c.chemin, true), c.en);
    }
    // Without the third argument the description follows the language in force, set to English
    // here.
    Langue l(true);
    EXPECT_EQ(decrire_action(Aucune{}, dossier), "No action: information only.");
}

}  // namespace
}  // namespace tolvex::essai_menage
