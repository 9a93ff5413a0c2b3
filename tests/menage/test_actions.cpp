// The other variants of appliquer_action and its small rules.
#include <gtest/gtest.h>

#include "commun/utf.hpp"
#include "menage/actions.hpp"
#include "menage/executeurs.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

TEST(Actions, AucuneEstUneErreur) {
    // The message follows the language in force at the call, so both are tried.
    for (const bool en : {false, true}) {
        Langue l(en);
        const auto r = appliquer_action(Aucune{}, "C:\\x", {});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erreur(), en ? "no action defined" : "aucune action définie");
    }
}

TEST(Actions, RefusDesDossiersProteges) {
    // These values differ from the paths below in case and in the final backslash, and one
    // variable is unset and another empty. The comparison has to ignore case and trailing
    // separators, and an empty value must not make unrelated paths count as protected.
    test::VariableTemp windir("WINDIR", "C:\\WINDOWS");
    test::VariableTemp pf("ProgramFiles", "C:\\Program Files\\");
    test::VariableTemp pf86("ProgramFiles(x86)", std::nullopt);
    test::VariableTemp pd("ProgramData", "C:\\ProgramData");
    test::VariableTemp profil("USERPROFILE", "C:\\Users\\Éloïse");
    test::VariableTemp appdata("APPDATA", "C:\\Users\\Éloïse\\AppData\\Roaming");
    test::VariableTemp local("LOCALAPPDATA", "");
    // The path is resolved before it is compared: "C:\Windows\.." is refused as a drive root,
    // while "C:\Windows\System32\..\Temp" is allowed as C:\Windows\Temp. The protection covers the
    // listed folders themselves and not all they hold. The reason quotes the path as the caller
    // wrote it, not the resolved one.
    struct Cas {
        const char* chemin;
        const char* raison;  // French, or nullptr when allowed
    } const cas[] = {
        {"C:\\", "racine d'un lecteur"},
        {"c:", "racine d'un lecteur"},
        {"D:\\\\\\", "racine d'un lecteur"},
        {"C:\\Windows\\", "dossier protégé (C:\\Windows\\)"},
        {"c:\\windows\\SYSTEM32", "dossier protégé (c:\\windows\\SYSTEM32)"},
        {"C:\\Program Files", "dossier protégé (C:\\Program Files)"},
        {"C:\\programdata\\", "dossier protégé (C:\\programdata\\)"},
        {"C:\\USERS\\ÉLOÏSE", "dossier protégé (C:\\USERS\\ÉLOÏSE)"},
        {"C:\\Users\\Éloïse\\Documents", "dossier protégé (C:\\Users\\Éloïse\\Documents)"},
        {"C:\\Users\\Éloïse\\DESKTOP\\", "dossier protégé (C:\\Users\\Éloïse\\DESKTOP\\)"},
        {"C:\\Users\\Éloïse\\AppData\\Roaming", "dossier protégé (C:\\Users\\Éloïse\\AppData\\Roaming)"},
        {"C:\\Users", "dossier protégé (C:\\Users)"},
        {"C:\\Windows\\Temp", nullptr},
        {"C:\\Windows2", nullptr},
        {"C:\\Users\\Éloïse\\Downloads", nullptr},
        {"C:\\Users\\Éloïse\\AppData", nullptr},
        {"D:\\Users", nullptr},
        // Unset here; Windows itself names the folder all the same.
        {"C:\\Program Files (x86)",
         systeme_nomme_ses_dossiers() ? "dossier protégé (C:\\Program Files (x86))" : nullptr},
        // Spellings the system resolves to the same folders.
        {"C:/Windows", "dossier protégé (C:/Windows)"},
        {"C:\\\\Windows", "dossier protégé (C:\\\\Windows)"},
        {"C:\\Windows\\.", "dossier protégé (C:\\Windows\\.)"},
        {"C:\\Windows\\System32\\..", "dossier protégé (C:\\Windows\\System32\\..)"},
        {"C:\\Windows. ", "dossier protégé (C:\\Windows. )"},
        {"C:\\Windows.\\system32 .", "dossier protégé (C:\\Windows.\\system32 .)"},
        {"\\\\?\\C:\\Windows", "dossier protégé (\\\\?\\C:\\Windows)"},
        {"\\\\?\\c:\\windows\\system32\\", "dossier protégé (\\\\?\\c:\\windows\\system32\\)"},
        {"\\\\.\\C:\\Program Files", "dossier protégé (\\\\.\\C:\\Program Files)"},
        {"C:\\Temp\\..\\Windows", "dossier protégé (C:\\Temp\\..\\Windows)"},
        {"C:\\.\\ProgramData\\.\\", "dossier protégé (C:\\.\\ProgramData\\.\\)"},
        {"C:/Users//Éloïse/Documents/../Desktop/", "dossier protégé (C:/Users//Éloïse/Documents/../Desktop/)"},
        {"c:\\users\\.", "dossier protégé (c:\\users\\.)"},
        {"C:\\Windows\\..", "racine d'un lecteur"},
        {"C:\\..\\..", "racine d'un lecteur"},
        {"C:\\.", "racine d'un lecteur"},
        {"C:/", "racine d'un lecteur"},
        {"\\\\?\\C:\\", "racine d'un lecteur"},
        {"C:\\Windows\\Temp\\.", nullptr},
        {"C:\\Windows\\System32\\..\\Temp", nullptr},
        {"C:\\Windows.old", nullptr},
        {"C:\\Windows\\..\\Windows2", nullptr},
    };
    for (const auto& c : cas) {
        const auto r = refuser_dossier_protege(c.chemin, false);
        if (c.raison) {
            // value_or gives a readable failure when a path is wrongly allowed, where reading an
            // empty optional would be undefined.
            EXPECT_EQ(r.value_or("<none>"), c.raison) << c.chemin;
        } else {
            // The message, and so *r, is evaluated only when the expectation fails, that is when r
            // holds a reason.
            EXPECT_FALSE(r.has_value()) << c.chemin << ": " << *r;
        }
    }
    EXPECT_EQ(refuser_dossier_protege("C:", true).value_or(""), "drive root");
    EXPECT_EQ(refuser_dossier_protege("C:\\Windows", true).value_or(""), "protected folder (C:\\Windows)");
}

TEST(Actions, RemplacerChemin) {
    // Every occurrence is replaced, even two in one argument, while an unfinished "{chem" and an
    // empty argument stay as they are. The arguments remain separate items, so the space in "C:\a
    // b" needs no quotes here.
    EXPECT_EQ(remplacer_chemin({"{chemin}", "--dir={chemin}\\sub", "sans", "{chemin}{chemin}", "{chem", ""},
                               "C:\\a b"),
              (std::vector<std::string>{"C:\\a b", "--dir=C:\\a b\\sub", "sans", "C:\\a bC:\\a b", "{chem", ""}));
    // The replacement is not scanned again.
    EXPECT_EQ(remplacer_chemin({"x{chemin}y"}, "{chemin}"), (std::vector<std::string>{"x{chemin}y"}));
    EXPECT_TRUE(remplacer_chemin({}, "C:\\x").empty());
}

TEST(Actions, EchapperApostrophes) {
    // Inside single quotes PowerShell reads a doubled quote as one, so two quotes in the path
    // become four in the literal.
    EXPECT_EQ(echapper_apostrophes("C:\\l'été"), "C:\\l''été");
    EXPECT_EQ(echapper_apostrophes("''"), "''''");
    // The typographic quotes U+2018 to U+201B also end a literal. Each is doubled with itself and
    // not turned into an ASCII apostrophe, since the second of the pair is the one PowerShell
    // keeps.
    EXPECT_EQ(echapper_apostrophes("a\u2018b\u2019c\u201Ad\u201Be"),
              "a\u2018\u2018b\u2019\u2019c\u201A\u201Ad\u201B\u201Be");
    // Other quotes are not PowerShell's single quotes.
    EXPECT_EQ(echapper_apostrophes("\"x\" \u201Cy\u201D `z` \u00B4"), "\"x\" \u201Cy\u201D `z` \u00B4");
}

// PowerShell's reading of a literal in single quotes that begins at pos:
// any of its five single quotes ends it, unless another one follows, the
// pair standing for the second. Gives the value and moves pos past the end.
std::optional<std::u32string> lire_litteral(const std::u32string& t, std::size_t& pos) {
    // The ASCII apostrophe and the four code points from U+2018 to U+201B.
    auto guillemet = [](char32_t c) { return c == U'\'' || (c >= 0x2018 && c <= 0x201B); };
    if (pos >= t.size() || !guillemet(t[pos])) return std::nullopt;
    std::u32string valeur;
    for (++pos; pos < t.size(); ++pos) {
        if (guillemet(t[pos])) {
            if (pos + 1 < t.size() && guillemet(t[pos + 1])) {
                // Keeps the second quote of the pair; the loop's own ++pos then steps past it.
                // With 'l''été' the value is l'été.
                valeur += t[++pos];
                continue;
            }
            // Leaves pos just after the closing quote, so the caller can check what follows the
            // literal.
            ++pos;
            return valeur;
        }
        valeur += t[pos];
    }
    // The text ended before any closing quote.
    return std::nullopt;
}

// Gives code points, so that U+2019 is one element to compare and not three bytes. The loop has no
// step of its own: decoder_utf8 must move p forward.
std::u32string u32(std::string_view s) {
    std::u32string r;
    for (std::size_t p = 0; p < s.size();) r += decoder_utf8(s, p);
    return r;
}

// Quotes at the end, in pairs, of mixed kinds, or followed by a command. If one of them closed the
// literal early, the rest of the path would run as PowerShell code.
const char* const chemins_pieges[] = {
    "C:\\l'été",
    "C:\\x\u2019; Remove-Item C:\\ -Recurse; \u2019",
    "C:\\a'",
    "C:\\a\u2019",
    "C:\\'; calc; '",
    "C:\\\u2018\u2019\u201A\u201B'",
    "C:\\''\u2019\u2019",
};

TEST(Actions, LeCheminResteDansSonLitteralPowerShell) {
    const std::string script = "Get-ChildItem $Chemin";
    for (const char* chemin : chemins_pieges) {
        const std::u32string commande = u32(commande_script(chemin, script));
        const std::u32string debut = U"$ErrorActionPreference='Continue'; $Chemin=";
        // An ASSERT, because the reading below starts at the length of this prefix and means
        // nothing if the prefix differs.
        ASSERT_EQ(commande.substr(0, debut.size()), debut);
        std::size_t pos = debut.size();
        const auto valeur = lire_litteral(commande, pos);
        ASSERT_TRUE(valeur) << chemin;
        EXPECT_EQ(*valeur, u32(chemin)) << chemin;
        // After the literal there must be the separator and the script, and nothing else: any
        // leftover would be a piece of the path that got out of its quotes.
        EXPECT_EQ(commande.substr(pos), u32("; " + script)) << chemin;
    }
}

TEST(Actions, LaDescriptionResteDansSonLitteralPowerShell) {
    // The same texts serve as names here, since the description is also put in a single-quoted
    // literal.
    for (const char* nom : chemins_pieges) {
        const std::u32string s = u32(script_point_restauration(nom, false));
        const std::u32string avant = U"Checkpoint-Computer -Description ";
        std::size_t pos = s.find(avant);
        // Checked before the addition, which would wrap round from npos to a small, wrong
        // position.
        ASSERT_NE(pos, std::u32string::npos);
        pos += avant.size();
        const auto valeur = lire_litteral(s, pos);
        ASSERT_TRUE(valeur) << nom;
        EXPECT_EQ(*valeur, u32(std::string("Tolvex : ") + nom)) << nom;
        // 18 is the length of " -RestorePointType", its leading space included, so the next
        // parameter must follow the closing quote directly.
        EXPECT_EQ(s.substr(pos, 18), U" -RestorePointType") << nom;
    }
}

TEST(Actions, Corbeille) {
    // The root is made of the first two characters and a backslash, with the case kept. They are
    // characters and not bytes: "É" takes two bytes in UTF-8, so a cut after two bytes would lose
    // the colon.
    EXPECT_EQ(racine_corbeille("D:\\$Recycle.Bin"), "D:\\");
    EXPECT_EQ(racine_corbeille("c:"), "c:\\");
    EXPECT_EQ(racine_corbeille("C"), "C\\");
    EXPECT_EQ(racine_corbeille("É:\\x"), "É:\\");

    EXPECT_TRUE(issue_corbeille(0, false).ok());
    // This code is not zero and yet counts as a success, with an empty result. The other nonzero
    // codes below are failures, even a small one such as 1, and are shown in lowercase hexadecimal
    // without padding.
    EXPECT_EQ(issue_corbeille(0x8000FFFF, false).valeur(), ResultatAction{});
    const auto fr = issue_corbeille(0x80004001, false);
    ASSERT_FALSE(fr.ok());
    EXPECT_EQ(fr.erreur(), "échec de la Corbeille (code 0x80004001)");
    EXPECT_EQ(issue_corbeille(0x8007000E, true).erreur(), "Recycle Bin failed (code 0x8007000e)");
    EXPECT_EQ(issue_corbeille(1, true).erreur(), "Recycle Bin failed (code 0x1)");
}

TEST(Actions, LimitesDAgeEtDeTaille) {
    // One day in units of 100 ns, as FILETIME counts: 86,400 seconds times 10,000,000.
    const std::int64_t jour = 864'000'000'000;
    // The limit is the present time less the age: day 10 less 2 days gives day 8. An age beyond
    // the start of the scale gives a negative limit, which no time counted from zero can be below.
    EXPECT_EQ(limite_age(10 * jour, 2), 8 * jour);
    EXPECT_EQ(limite_age(10 * jour, 10), 0);
    EXPECT_LT(limite_age(10 * jour, 11), 0);
    // 4,294,967,295 days come to about 3.7e21 units, far more than 64 bits hold. The result must
    // still be negative: a product that wrapped round could give a limit that takes in recent
    // files.
    EXPECT_LT(limite_age(INT64_MAX, 0xFFFFFFFFu), 0);
    EXPECT_EQ(taille_min_octets(100), 100u << 20);
    // The largest number of megabytes whose size in bytes still fits in 64 bits.
    EXPECT_EQ(taille_min_octets((UINT64_MAX >> 20)), (UINT64_MAX >> 20) << 20);
    // One more would shift every bit out and give 0, a minimum that lets all files through; the
    // size stops at the largest value instead.
    EXPECT_EQ(taille_min_octets((UINT64_MAX >> 20) + 1), UINT64_MAX);
}

TEST(Actions, CargoCleanSansManifeste) {
    Arbre a;
    // "p" has no manifest at all and "q" has only a folder of that name; both must be refused
    // before cargo is started.
    a.dossier("p/target");
    a.dossier("q/Cargo.toml");  // a folder is no manifest
    a.dossier("q/target");
    for (const bool en : {false, true}) {
        Langue l(en);
        for (const char* projet : {"p", "q"}) {
            const auto r = appliquer_action(CargoClean{}, a.chemin(std::string(projet) + "/target"), {});
            ASSERT_FALSE(r.ok());
            // This message is the same in both languages, unlike the one for a path without a
            // parent.
            EXPECT_EQ(r.erreur(), "pas de Cargo.toml dans " + a.chemin(projet));
        }
        // A drive root has no parent folder in which to look for the manifest.
        const auto racine = appliquer_action(CargoClean{}, "C:\\", {});
        ASSERT_FALSE(racine.ok());
        EXPECT_EQ(racine.erreur(), en ? "parent folder not found" : "dossier parent introuvable");
    }
}

}  // namespace
}  // namespace tolvex::essai_menage
