/*
 * Checks the built-in catalogue entry by entry, then how it is merged with the user's own file.
 * charger_catalogue yields the base entries, the custom ones and the masks;
 * construire_catalogue_effectif puts custom entries first and drops the base entries they replace
 * or the masks hide; enregistrer_catalogue writes back only the custom entries and the masks.
 * Several tests pick base entries by index, so they depend on the order fixed by the table of 25.
 * The file tests work on catalogue.json in a temporary data folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "donnees/catalogue.hpp"
#include "donnees/json.hpp"
#include "systeme/drapeaux.hpp"

using namespace tolvex;
using tolvex::test::DossierTemp;
using tolvex::test::VariableTemp;

namespace {

class CatalogueTest : public test::FichiersDonneesTest {
protected:
    CatalogueTest() : FichiersDonneesTest("catalogue.json") {}
    // mode_demo is a global: a test that stops at a failed ASSERT must not leave it set for the
    // next one.
    void TearDown() override { mode_demo = false; }
};

Coupable perso(std::string nom, std::string chemin) {
    Coupable c;
    c.nom = std::move(nom);
    c.type = "dossier";
    c.chemin = std::move(chemin);
    c.seuil_go = 1;
    return c;
}

// The names follow the order of the alternatives in the Action variant. Moving an alternative
// makes this table lie, and adding one without a name here reads past its end.
std::string tag(const Action& a) {
    static const char* tags[] = {"aucune",     "supprimer",       "corbeille", "dism",
                                 "cargo-clean", "cache-livraison", "programme", "powershell"};
    return tags[a.index()];
}

}  // namespace

TEST(CatalogueIntegre, TexteCrlfDe10124Octets) {
    const std::string_view t = catalogue_integre();
    EXPECT_EQ(t.size(), 10124u);
    std::size_t lignes = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\n') continue;
        ++lignes;
        // ASSERT stops at the first bare LF, which spares one failure per line when the whole text
        // has lost its CRs.
        ASSERT_TRUE(i > 0 && t[i - 1] == '\r') << "LF without CR at byte " << i;
    }
    EXPECT_GT(lignes, 25u);
    // The very first byte is the brace, so no byte order mark comes before it.
    EXPECT_EQ(t.substr(0, 3), "{\r\n");
    ASSERT_TRUE(lire_json<FichierBase>(t)) << lire_json<FichierBase>(t).erreur();
}

TEST(CatalogueIntegre, VingtCinqEntreesDansLOrdre) {
    struct Attendu {
        const char* chemin;
        const char* type;
        double seuil;
        const char* action;
    };
    // Paths are compared as stored, with their %...% variables not expanded. The false leads
    // (fausse-piste) have a threshold of 0 and no action. Index 6 is C:\Windows\Temp, 9 is WinSxS
    // and 24 is the page file: the tests further down rely on these places.
    const Attendu attendus[] = {
        {"C:\\Windows\\LiveKernelReports", "dossier", 2, "supprimer"},
        {"C:\\Windows\\MEMORY.DMP", "fichier", 0.5, "supprimer"},
        {"C:\\Windows\\Minidump", "dossier", 0.5, "supprimer"},
        {"C:\\Windows\\ServiceProfiles\\LocalService\\AppData\\Local\\Temp", "dossier", 2, "supprimer"},
        {"%LOCALAPPDATA%\\CrashDumps", "dossier", 1, "supprimer"},
        {"C:\\ProgramData\\Microsoft\\Windows\\WER", "dossier", 1, "supprimer"},
        {"C:\\Windows\\Temp", "dossier", 2, "supprimer"},
        {"%LOCALAPPDATA%\\Temp", "dossier", 5, "supprimer"},
        {"C:\\Windows\\ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization",
         "dossier", 5, "cache-livraison"},
        {"C:\\Windows\\WinSxS", "dossier", 20, "dism"},
        {"%LOCALAPPDATA%\\NVIDIA\\DXCache", "dossier", 10, "supprimer"},
        {"%LOCALAPPDATA%\\AMD\\DxCache", "dossier", 10, "supprimer"},
        {"%LOCALAPPDATA%\\D3DSCache", "dossier", 5, "supprimer"},
        {"C:\\ProgramData\\NVIDIA Corporation\\NVIDIA App\\UpdateFramework\\ota-artifacts", "dossier", 3,
         "supprimer"},
        {"%USERPROFILE%", "rust-target", 8, "cargo-clean"},
        {"%LOCALAPPDATA%\\uv", "dossier", 20, "programme"},
        {"%LOCALAPPDATA%\\pip\\cache", "dossier", 3, "programme"},
        {"%LOCALAPPDATA%\\pnpm", "dossier", 10, "programme"},
        {"%LOCALAPPDATA%\\npm-cache", "dossier", 3, "programme"},
        {"%LECTEUR%\\$Recycle.Bin", "dossier", 5, "corbeille"},
        {"C:\\ProgramData\\Microsoft\\Search\\Data", "dossier", 15, "aucune"},
        {"C:\\Windows.old", "dossier", 1, "aucune"},
        {"C:\\ProgramData\\Microsoft\\Windows\\Containers", "fausse-piste", 0, "aucune"},
        {"C:\\hiberfil.sys", "fausse-piste", 0, "aucune"},
        {"C:\\pagefile.sys", "fausse-piste", 0, "aucune"},
    };
    const auto base = lire_json<FichierBase>(catalogue_integre());
    ASSERT_TRUE(base);
    const auto& c = base.valeur().coupables;
    ASSERT_EQ(c.size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(c[i].chemin, attendus[i].chemin);
        EXPECT_EQ(c[i].type, attendus[i].type);
        // Exact comparison of doubles is fine here, since 0.5 and the whole numbers have exact
        // binary forms.
        EXPECT_EQ(c[i].seuil_go, attendus[i].seuil);
        EXPECT_EQ(tag(c[i].action), attendus[i].action);
        EXPECT_FALSE(c[i].nom.empty());
        EXPECT_FALSE(c[i].nom_en.empty());
        EXPECT_TRUE(c[i].decouvert.empty());
        EXPECT_TRUE(c[i].commande.empty());
        // Counted from 1 as in the trace: entries 3, 5, 6 and 16 to 20 have no note, and the note
        // must then be missing in both languages.
        const bool sans_note = i + 1 == 3 || i + 1 == 5 || i + 1 == 6 || (i + 1 >= 16 && i + 1 <= 20);
        EXPECT_EQ(c[i].note.empty(), sans_note);
        EXPECT_EQ(c[i].note_en.empty(), sans_note);
    }
    EXPECT_EQ(c[0].nom, "Rapports de plantage du noyau");
    EXPECT_EQ(c[1].nom, "Vidage mémoire complet");
    EXPECT_EQ(c[24].nom_en, "Page file");
    // tag only compares the kind of action. Comparing whole variants also covers the parameters,
    // such as the pattern that limits a deletion to *.dmp files.
    EXPECT_EQ(c[0].action, Action(Supprimer{"*.dmp", 0, 100}));
    EXPECT_EQ(c[1].action, Action(Supprimer{}));
    EXPECT_EQ(c[2].action, Action(Supprimer{"*.dmp", 0, 0}));
    EXPECT_EQ(c[6].action, Action(Supprimer{"*", 2, 0}));
    EXPECT_EQ(c[7].action, Action(Supprimer{"*", 2, 0}));
    EXPECT_EQ(c[15].action, Action(Programme{"uv", {"cache", "prune"}}));
    EXPECT_EQ(c[16].action, Action(Programme{"pip", {"cache", "purge"}}));
    EXPECT_EQ(c[17].action, Action(Programme{"pnpm", {"store", "prune"}}));
    EXPECT_EQ(c[18].action, Action(Programme{"npm", {"cache", "clean", "--force"}}));
    EXPECT_EQ(c[23].note, "Normal si l'hibernation ou le démarrage rapide servent. Sinon « powercfg /h off » en "
                          "administrateur le retire.");
    EXPECT_EQ(c[23].note_en,
              "Normal if hibernation or fast startup are used. Otherwise \"powercfg /h off\" as administrator removes it.");
}

TEST(MemeChemin, BarresFinalesEtCasseAscii) {
    struct Cas {
        const char* a;
        const char* b;
        bool meme;
    };
    // Backslashes at the end are ignored, however many there are, and so is the case of ASCII
    // letters. A forward slash is not taken for a backslash, and é differs from É. A lone
    // backslash equals the empty path because nothing is left once it is removed.
    const Cas cas[] = {
        {"C:\\Windows\\Temp", "c:\\windows\\temp\\", true},
        {"C:\\Windows\\Temp", "C:\\WINDOWS\\TEMP\\\\", true},
        {"C:\\Windows\\Temp\\", "C:\\Windows\\Temp", true},
        {"C:\\Windows\\Temp", "C:\\Windows\\Tem", false},
        {"C:\\Windows\\Temp", "C:/Windows/Temp", false},
        {"%LOCALAPPDATA%\\Temp", "%localappdata%\\temp", true},
        {"C:\\Données", "C:\\DONNÉES", false},
        {"\\", "", true},
    };
    for (const auto& c : cas) EXPECT_EQ(meme_chemin(c.a, c.b), c.meme) << c.a << " / " << c.b;
}

TEST_F(CatalogueTest, SansFichierLesVingtCinqEntreesDeBase) {
    const Catalogue cat = charger_catalogue();
    EXPECT_TRUE(cat.perso.empty());
    EXPECT_TRUE(cat.masques.empty());
    const auto effectif = construire_catalogue_effectif(cat);
    ASSERT_EQ(effectif.size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) {
        EXPECT_FALSE(effectif[i].perso);
        // The order of the base is kept too, not only its content.
        EXPECT_EQ(effectif[i].coupable, cat.base[i]);
    }
}

TEST_F(CatalogueTest, EntreePersoAuMemeCheminRemplaceLaBase) {
    // In this raw string the JSON escapes decode to c:\windows\temp\, which differs from base
    // entry 6 in case and in its final backslash but names the same path.
    ecrire(R"({"coupables": [{"nom": "Mon Temp", "type": "dossier", "chemin": "c:\\windows\\temp\\", "seuilGo": 9}]})");
    const Catalogue cat = charger_catalogue();
    ASSERT_EQ(cat.perso.size(), 1u);
    // Asked about a base entry, est_perso answers whether a custom entry has the same path. Being
    // replaced this way does not count as being masked.
    EXPECT_TRUE(est_perso(cat, cat.base[6]));
    EXPECT_FALSE(est_perso(cat, cat.base[5]));
    EXPECT_FALSE(est_masque(cat, cat.base[6]));

    const auto effectif = construire_catalogue_effectif(cat);
    // One custom entry plus the 24 base entries that are left.
    ASSERT_EQ(effectif.size(), 25u);
    EXPECT_TRUE(effectif[0].perso);
    EXPECT_EQ(effectif[0].coupable.nom, "Mon Temp");
    for (std::size_t i = 1; i < effectif.size(); ++i) {
        EXPECT_FALSE(effectif[i].perso);
        EXPECT_NE(effectif[i].coupable.chemin, "C:\\Windows\\Temp");
    }
}

TEST_F(CatalogueTest, BasculerMasqueAvecCasseEtBarresFinales) {
    Catalogue cat = charger_catalogue();
    // A copy, so that it stays valid whatever the toggles do to the catalogue.
    const Coupable echange = cat.base[24];
    ASSERT_EQ(echange.chemin, "C:\\pagefile.sys");

    basculer_masque(cat, echange);
    // The mask is the path as the entry spells it.
    EXPECT_EQ(cat.masques, std::vector<std::string>{"C:\\pagefile.sys"});
    EXPECT_TRUE(est_masque(cat, echange));
    EXPECT_EQ(construire_catalogue_effectif(cat).size(), 24u);
    basculer_masque(cat, echange);
    EXPECT_TRUE(cat.masques.empty());
    EXPECT_EQ(construire_catalogue_effectif(cat).size(), 25u);

    // Written by hand in another spelling, twice: the toggle removes both.
    cat.masques = {"C:\\PAGEFILE.SYS\\", "D:\\autre", "c:\\pagefile.sys"};
    EXPECT_TRUE(est_masque(cat, echange));
    for (const auto& e : construire_catalogue_effectif(cat)) EXPECT_NE(e.coupable.chemin, echange.chemin);
    // Both spellings count as a mask on this entry, so the toggle unmasks it. Removing just one
    // would leave the entry hidden after the user asked to show it.
    basculer_masque(cat, echange);
    EXPECT_EQ(cat.masques, std::vector<std::string>{"D:\\autre"});
}

TEST_F(CatalogueTest, MasqueSansEffetEtEntreePersoJamaisMasquee) {
    ecrire(R"({"coupables": [{"nom": "Perso", "type": "dossier", "chemin": "D:\\Caches", "seuilGo": 1}],
               "masques": ["D:\\Caches", "Z:\\rien"]})");
    const Catalogue cat = charger_catalogue();
    EXPECT_EQ(cat.masques, (std::vector<std::string>{"D:\\Caches", "Z:\\rien"}));
    const auto effectif = construire_catalogue_effectif(cat);
    // All 25 base entries plus the custom one: masks act on base entries only, so the mask on
    // D:\Caches hides nothing.
    ASSERT_EQ(effectif.size(), 26u);
    EXPECT_TRUE(effectif[0].perso);
    EXPECT_EQ(effectif[0].coupable.chemin, "D:\\Caches");

    // The unknown mask is kept when saving.
    ASSERT_TRUE(enregistrer_catalogue(cat));
    EXPECT_EQ(charger_catalogue().masques, cat.masques);
}

TEST_F(CatalogueTest, CommandeHeriteeDevientPowershell) {
    ecrire(R"({"coupables": [
        {"nom": "Ancien", "type": "dossier", "chemin": "C:\\a", "seuilGo": 1, "commande": "  Remove-Item C:\\a\\* -Recurse "},
        {"nom": "Blanc", "type": "dossier", "chemin": "C:\\b", "seuilGo": 1, "commande": " \t "},
        {"nom": "Avec action", "type": "dossier", "chemin": "C:\\c", "seuilGo": 1,
         "action": {"type": "corbeille"}, "commande": "Clear-RecycleBin"}
    ]})");
    const Catalogue cat = charger_catalogue();
    ASSERT_EQ(cat.perso.size(), 3u);
    // The old command moves into the action with its outer spaces untouched, and its own field is
    // emptied. A blank command gives no action, and an explicit action wins over a command, as the
    // third entry shows.
    EXPECT_EQ(cat.perso[0].action, Action(Powershell{"  Remove-Item C:\\a\\* -Recurse "}));
    EXPECT_TRUE(cat.perso[0].commande.empty());
    EXPECT_EQ(cat.perso[1].action, Action(Aucune{}));
    EXPECT_EQ(cat.perso[2].action, Action(Corbeille{}));

    ASSERT_TRUE(enregistrer_catalogue(cat));
    const std::string texte = lire();
    // The old key is gone for the other two entries as well, so a saved file never goes through
    // the conversion again.
    EXPECT_EQ(texte.find("commande"), std::string::npos) << texte;
    EXPECT_EQ(charger_catalogue().perso[0].action, Action(Powershell{"  Remove-Item C:\\a\\* -Recurse "}));
}

TEST_F(CatalogueTest, CommandeHeriteeBlancheAuSensUnicode) {
    // White space beyond ASCII (no-break spaces, ideographic space, line
    // separator) does not make a command; one visible character does.
    struct Cas {
        const char* commande;  // as written inside the JSON text
        bool devient_powershell;
    };
    const Cas cas[] = {
        {"\\u00a0", false},
        {" \\u202f\\u3000\\t", false},
        {"\\u2028\\u2029\\u0085\\u1680\\u2000\\u200a\\u205f", false},
        {"\\u000b\\f\\r\\n", false},
        {"\\u00a0x\\u00a0", true},
        {"\\u200b", true},  // zero-width space is not white space
        {"\\u00e9", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        // The escapes stay as text here and are decoded by the JSON reader, so the blank test sees
        // the real characters.
        ecrire(std::string(R"({"coupables": [{"nom": "Ancien", "type": "dossier", "chemin": "C:\\a", "seuilGo": 1,)") +
               R"( "commande": ")" + c.commande + R"("}]})");
        const Catalogue cat = charger_catalogue();
        ASSERT_EQ(cat.perso.size(), 1u);
        EXPECT_EQ(std::holds_alternative<Powershell>(cat.perso[0].action), c.devient_powershell);
        // The old field is emptied only when it became an action; a blank one keeps its text.
        EXPECT_EQ(cat.perso[0].commande.empty(), c.devient_powershell);
    }
}

TEST_F(CatalogueTest, FichierInvalideDonneDesListesVides) {
    // One entry without its chemin spoils the whole file.
    ecrire(R"({"coupables": [{"nom": "Bon", "type": "dossier", "chemin": "C:\\a", "seuilGo": 1},
                             {"nom": "Mauvais", "type": "dossier", "seuilGo": 1}], "masques": ["C:\\pagefile.sys"]})");
    const Catalogue cat = charger_catalogue();
    EXPECT_TRUE(cat.perso.empty());
    EXPECT_TRUE(cat.masques.empty());
    // The base comes from the program itself, so a bad user file cannot reduce it.
    EXPECT_EQ(cat.base.size(), 25u);
}

TEST_F(CatalogueTest, EnregistrerEcritPersoEtMasquesSeulement) {
    Catalogue cat = charger_catalogue();
    cat.perso.push_back(perso("Perso", "E:\\Build"));
    // Masks WinSxS, so that the saved file has one custom entry and one mask.
    basculer_masque(cat, cat.base[9]);
    ASSERT_TRUE(enregistrer_catalogue(cat));

    const auto relu = lire_json<FichierPerso>(lire());
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu.valeur().coupables, cat.perso);
    EXPECT_EQ(relu.valeur().masques, std::vector<std::string>{"C:\\Windows\\WinSxS"});
    // This is how the name of the first base entry begins; finding it would mean that base entries
    // are copied into the user's file and then replace later versions of themselves.
    EXPECT_EQ(lire().find("Rapports de plantage"), std::string::npos);
    // The first and last occurrence are the same, so the key is written once. The check above has
    // already shown that it is there.
    EXPECT_EQ(lire().find("\"masques\""), lire().rfind("\"masques\""));
    EXPECT_LT(lire().find("\"coupables\""), lire().find("\"masques\""));
}

TEST_F(CatalogueTest, EchecDEnregistrementRenvoieLErreur) {
    // A plain file where the data folder should be.
    std::ofstream(temp.natif() / "Tolvex") << "x";
    Catalogue cat = charger_catalogue();
    cat.perso.push_back(perso("Perso", "E:\\Build"));
    const auto r = enregistrer_catalogue(cat);
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.erreur().empty());
    // A failed save leaves the edited catalogue in memory, so the caller can try again without
    // losing the change.
    EXPECT_EQ(cat.perso.size(), 1u);
}

TEST_F(CatalogueTest, ModeDemoNeLitNiNEcritLeFichierDeLUtilisateur) {
    const std::string original =
        R"({"coupables": [{"nom": "Vrai", "type": "dossier", "chemin": "D:\\Vrai", "seuilGo": 1}], "masques": ["C:\\pagefile.sys"]})";
    ecrire(original);
    mode_demo = true;
    Catalogue cat = charger_catalogue();
    EXPECT_TRUE(cat.perso.empty());
    EXPECT_TRUE(cat.masques.empty());
    EXPECT_EQ(construire_catalogue_effectif(cat).size(), 25u);

    cat.perso.push_back(perso("Démo", "D:\\Demo"));
    basculer_masque(cat, cat.base[0]);
    // In demo mode a save reports success and writes nothing, not even a temporary file.
    EXPECT_TRUE(enregistrer_catalogue(cat));
    EXPECT_EQ(lire(), original);
    EXPECT_FALSE(std::filesystem::exists(temp.natif() / "Tolvex" / "catalogue.json.tmp"));

    mode_demo = false;
    // The real entry comes back once the mode is off, so nothing from the demo was kept.
    EXPECT_EQ(charger_catalogue().perso.at(0).nom, "Vrai");
}
