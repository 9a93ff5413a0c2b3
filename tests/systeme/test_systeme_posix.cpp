/*
 * Checks how drive letters, logon start, interface language and process rights behave on POSIX.
 * Inputs come from environment variables and temporary folders set up before the call under test,
 * and results are compared with what those inputs imply. The autostart test is a chain: absent,
 * created, created again, removed, removed twice, each step resting on the one before.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "aide/dossier_temp.hpp"
#include "systeme/autostart_posix.hpp"
#include "systeme/drapeaux.hpp"
#include "systeme/systeme.hpp"

using namespace tolvex;
using tolvex::test::DossierTemp;
using tolvex::test::VariableTemp;

TEST(ListerLecteurs, TableDesLecteursAvecMasque) {
    DossierTemp c;
    VariableTemp table{"TOLVEX_LECTEURS", "C:=" + c.texte() + ";D:=/nonexistent-tolvex-test;E:=/"};
    // A: and Z: are not in the table; D: cannot be queried (total 0).
    const std::uint32_t masque = 1u << 0 | 1u << 2 | 1u << 3 | 1u << 25;
    // Bit 0 is A:, so the mask asks for A:, C:, D: and Z:. E: is in the table but its bit 4 is not
    // set, which leaves C: alone.
    const auto liste = lister_lecteurs(masque);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].lettre, "C:");
    EXPECT_EQ(liste[0].etiquette, "");
    EXPECT_GT(liste[0].total, 0u);
    // Free space moves while other programs write: the letter's case shows in the total.
    EXPECT_EQ(espace_disque("c:").second, espace_disque("C:").second);
    EXPECT_GT(espace_disque("c:").second, 0u);
    EXPECT_EQ(espace_disque("D:"), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    // D: counts here because the table names it, giving 4 + 8 + 16 = 28. The list then drops it
    // for its zero total, leaving C: and E:.
    EXPECT_EQ(masque_lecteurs(), 1u << 2 | 1u << 3 | 1u << 4);
    EXPECT_EQ(lister_lecteurs(masque_lecteurs()).size(), 2u);
    EXPECT_FALSE(lire_infos_lecteur(26));
}

// A backslash is escaped twice: quoting for Exec makes it two, the string escape of the value
// makes those four. A quote ends up behind two backslashes, and % is only doubled.
TEST(Autostart, EntreeAvecCheminABlancsEtSignesReserves) {
    EXPECT_EQ(entree_autostart("/opt/mon dossier/tolvex"),
              "[Desktop Entry]\nType=Application\nName=Tolvex\nExec=\"/opt/mon dossier/tolvex\" --demarrage\n"
              "Terminal=false\n");
    // Quoting of the Exec key, then the string escapes of the value.
    EXPECT_NE(entree_autostart("/x/a\"b$c`d\\e%f").find("Exec=\"/x/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\" --demarrage\n"),
              std::string::npos)
        << entree_autostart("/x/a\"b$c`d\\e%f");
}

TEST(Autostart, CreerVerifierSupprimer) {
    DossierTemp config;
    VariableTemp xdg{"XDG_CONFIG_HOME", config.texte()};
    const auto fichier = config.natif() / "autostart" / "tolvex.desktop";
    EXPECT_EQ(fichier_autostart(), fichier.string());
    EXPECT_FALSE(verifier_tache_demarrage());

    ASSERT_TRUE(configurer_tache_demarrage(true));
    EXPECT_TRUE(verifier_tache_demarrage());
    std::ifstream f(fichier);
    std::stringstream texte;
    texte << f.rdbuf();
    // readlink writes no terminator: the zeroed buffer and the one byte held back make exe a C
    // string.
    char exe[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(texte.str(), entree_autostart(exe));
    // Replaced, not duplicated.
    ASSERT_TRUE(configurer_tache_demarrage(true));
    EXPECT_FALSE(std::filesystem::exists(fichier.string() + ".tmp"));

    ASSERT_TRUE(configurer_tache_demarrage(false));
    EXPECT_FALSE(verifier_tache_demarrage());
    // Removing an entry that is already gone is an error carrying the system's code, not a silent
    // success.
    const auto encore = configurer_tache_demarrage(false);
    ASSERT_FALSE(encore);
    EXPECT_NE(encore.erreur().find("(os error "), std::string::npos) << encore.erreur();
}

TEST(Autostart, SansXdgConfigHomeSousLeDossierPersonnel) {
    DossierTemp maison;
    VariableTemp home{"HOME", maison.texte()};
    VariableTemp xdg{"XDG_CONFIG_HOME", std::nullopt};
    EXPECT_EQ(fichier_autostart(), (maison.natif() / ".config" / "autostart" / "tolvex.desktop").string());
}

TEST(LangueInterface, VariablesDeLocaleDansLOrdre) {
    struct Cas {
        std::optional<std::string> lc_all, lc_messages, lang;
        bool francais;
    };
    // The first variable that is set and not empty decides: "C" in LC_ALL hides a French LANG,
    // while an empty LC_ALL lets LC_MESSAGES through. Region and modifier don't matter, but the
    // language code must be fr itself, so fur_IT is not French.
    const Cas cas[] = {
        {std::nullopt, std::nullopt, "fr_FR.UTF-8", true},
        {std::nullopt, std::nullopt, "en_US.UTF-8", false},
        {"C", std::nullopt, "fr_FR.UTF-8", false},
        {"", "fr_CA.UTF-8", "en_US.UTF-8", true},
        {std::nullopt, "de_DE", "fr_FR", false},
        {"fr_BE@euro", "en_GB", std::nullopt, true},
        {"fr", std::nullopt, std::nullopt, true},
        {std::nullopt, std::nullopt, "fur_IT", false},
        {std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cas) {
        VariableTemp a{"LC_ALL", c.lc_all}, m{"LC_MESSAGES", c.lc_messages}, l{"LANG", c.lang};
        EXPECT_EQ(langue_est_francaise(langue_interface()), c.francais)
            << c.lc_all.value_or("-") << " " << c.lc_messages.value_or("-") << " " << c.lang.value_or("-");
        choisir_langue("auto");
        EXPECT_EQ(anglais.load(), !c.francais);
    }
}

TEST(Administrateur, UidEffectif) {
    EXPECT_EQ(est_administrateur(), ::geteuid() == 0);
    EXPECT_EQ(activer_privilege_sauvegarde(), ::geteuid() == 0);
    EXPECT_FALSE(relancer_en_admin("--sans-admin"));
}
