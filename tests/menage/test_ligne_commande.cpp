// Windows command lines, checked as texts in both builds.
#include <gtest/gtest.h>

#include "menage/ligne_commande.hpp"

namespace tolvex::essai_menage {
namespace {

// Compares command lines as plain strings; no process is started. The ordinary builder quotes the
// program and the arguments that need it, the cmd.exe builder quotes every argument and answers
// with an error for text that quoting cannot protect. Between them, a check on the file extension
// tells batch files from the rest.
TEST(LigneCommande, ConventionWindows) {
    struct Cas {
        std::vector<std::string> args;
        const char* attendu;
    } const cas[] = {
        {{}, "\"C:\\p\\prog.exe\""},
        {{"simple", "--opt=1"}, "\"C:\\p\\prog.exe\" simple --opt=1"},
        {{"", "a b", "t\tx"}, "\"C:\\p\\prog.exe\" \"\" \"a b\" \"t\tx\""},
        {{"dit \"oui\""}, "\"C:\\p\\prog.exe\" \"dit \\\"oui\\\"\""},
        {{"a\\\"b"}, "\"C:\\p\\prog.exe\" \"a\\\\\\\"b\""},
        // Backslashes count only before a quote, the closing one included.
        {{"C:\\a\\b", "C:\\a b\\", "x\\\\"}, "\"C:\\p\\prog.exe\" C:\\a\\b \"C:\\a b\\\\\" x\\\\"},
    };
    for (const auto& c : cas) EXPECT_EQ(ligne_commande_windows("C:\\p\\prog.exe", c.args), c.attendu);
    EXPECT_EQ(ligne_commande_windows("cargo", {"clean"}), "\"cargo\" clean");
}

TEST(LigneCommande, FichiersDeCommandes) {
    // Case is ignored and the extension must end the name: cmd has no dot and x.cmdx runs on past
    // it.
    for (const char* oui : {"npm.cmd", "C:\\x\\OUTIL.BAT", "a.Cmd"}) EXPECT_TRUE(est_fichier_commandes(oui)) << oui;
    for (const char* non : {"npm", "npm.exe", "cmd", "x.cmdx", ".ba"}) EXPECT_FALSE(est_fichier_commandes(non)) << non;
}

TEST(LigneCommande, CmdCiteToutEtRefuseCeQuIlInterpreterait) {
    // With /s, cmd.exe strips the first and last quote after /c, so the extra outer pair is
    // consumed and the inner quotes survive. Within them & | and ^ are plain text.
    const auto l = ligne_commande_cmd("C:\\W\\cmd.exe", "C:\\n\\npm.cmd", {"cache", "", "a&b|c", "C:\\a b\\", "x^y"},
                                      false);
    ASSERT_TRUE(l.ok()) << l.erreur();
    EXPECT_EQ(l.valeur(),
              "\"C:\\W\\cmd.exe\" /d /e:on /v:off /s /c \"\"C:\\n\\npm.cmd\" \"cache\" \"\" \"a&b|c\" \"C:\\a b\\\\\" "
              "\"x^y\"\"");

    // Percent signs expand even between quotes, and a quote inside the argument would end the
    // quoting. The explicit length 2 keeps the null character in the string.
    for (const std::string& arg : std::vector<std::string>{"100%", "%PATH%", "a\"b", "\"", "l1\nl2", "l1\rl2", std::string("z\0", 2), "\x1A"}) {
        const auto r = ligne_commande_cmd("C:\\W\\cmd.exe", "C:\\n\\npm.cmd", {"ok", arg}, false);
        ASSERT_FALSE(r.ok()) << arg;
        // A starts-with test: the rest of the message depends on the argument.
        EXPECT_EQ(r.erreur().rfind("argument refusé pour un fichier de commandes", 0), 0u) << r.erreur();
    }
    const auto en = ligne_commande_cmd("C:\\W\\cmd.exe", "C:\\n\\npm.cmd", {"%x%"}, true);
    ASSERT_FALSE(en.ok());
    EXPECT_EQ(en.erreur(), "argument refused for a batch file, cmd.exe would interpret it: \"%x%\"");
    // The path of the batch file is held to the same rule, even with no arguments.
    EXPECT_FALSE(ligne_commande_cmd("C:\\W\\cmd.exe", "C:\\100%\\npm.cmd", {}, false).ok());
}

}  // namespace
}  // namespace tolvex::essai_menage
