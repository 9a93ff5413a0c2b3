/*
 * Checks the quoting of Windows command lines, the schtasks arguments that rely on it, the filter
 * of active drives and the disk space query. The task's command is quoted twice: commande_tache
 * quotes the program's path, then construire_ligne_commande quotes that whole text as the single
 * /TR argument, escaping the inner quotes.
 */
#include <gtest/gtest.h>

#include "systeme/systeme.hpp"

using namespace tolvex;

TEST(CiterArgumentWindows, RegleDesGuillemetsEtBarres) {
    struct Cas {
        const char* argument;
        const char* cite;
    };
    // Backslashes are special only before a quote. One before an inner quote becomes three, two
    // for itself and one for the quote; two before the closing quote become four. An empty
    // argument needs its quotes, or it would vanish from the line.
    const Cas cas[] = {
        {"/Create", "/Create"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"a\tb", "\"a\tb\""},
        {"C:\\Windows\\Temp", "C:\\Windows\\Temp"},  // backslashes alone need nothing
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
        {"C:\\a b\\\\", "\"C:\\a b\\\\\\\\\""},
        {"x\\y z", "\"x\\y z\""},
    };
    for (const auto& c : cas) EXPECT_EQ(citer_argument_windows(c.argument), c.cite) << c.argument;
}

TEST(TacheDemarrage, LigneDeCommandeAvecCheminABlancs) {
    const std::string exe = "C:\\Program Files\\Tolvex\\tolvex.exe";
    EXPECT_EQ(commande_tache(exe), "\"C:\\Program Files\\Tolvex\\tolvex.exe\" --demarrage");
    const auto args = arguments_creation_tache(exe);
    // /F replaces an existing task without asking, and the delay reads as minutes:seconds, so 30
    // seconds after logon.
    EXPECT_EQ(args, (std::vector<std::string>{"/Create", "/F", "/TN", "Tolvex", "/SC", "ONLOGON", "/RL", "HIGHEST",
                                              "/DELAY", "0000:30", "/TR",
                                              "\"C:\\Program Files\\Tolvex\\tolvex.exe\" --demarrage"}));
    EXPECT_EQ(construire_ligne_commande("schtasks.exe", args),
              "schtasks.exe /Create /F /TN Tolvex /SC ONLOGON /RL HIGHEST /DELAY 0000:30 /TR "
              "\"\\\"C:\\Program Files\\Tolvex\\tolvex.exe\\\" --demarrage\"");
    EXPECT_EQ(construire_ligne_commande("schtasks.exe", arguments_suppression_tache()),
              "schtasks.exe /Delete /F /TN Tolvex");
}

TEST(LecteursActifs, OrdreEtCasseGardes) {
    const std::vector<ReglageLecteur> l = {{"d:", true, 10, std::nullopt},
                                           {"C:", false, 10, std::nullopt},
                                           {"E:", true, 10, std::nullopt},
                                           {"d:", true, 10, std::nullopt}};
    // Filters only: duplicates stay and "d:" is not made upper case.
    EXPECT_EQ(lecteurs_actifs(l), (std::vector<std::string>{"d:", "E:", "d:"}));
    EXPECT_TRUE(lecteurs_actifs({}).empty());
}

TEST(EspaceDisque, LecteurAbsentDonneZero) {
    EXPECT_EQ(espace_disque("Q:"), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    // A missing folder gives zeros too, not the figures of the drive it names.
    EXPECT_EQ(espace_disque("C:\\nulle-part"), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    const auto [libre, total] = espace_disque("C:");
    EXPECT_GT(total, 0u);
    EXPECT_LE(libre, total);
}
