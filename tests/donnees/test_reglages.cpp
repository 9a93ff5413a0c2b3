/*
 * Checks that settings survive a trip through a real reglages.json, and that the helpers deriving
 * thresholds, listing drives, expanding %NAME% references and comparing text follow fixed rules.
 * The fixture tests place raw JSON on disk with ecrire, load it through charger_reglages and, for
 * round trips, save it again and inspect the text with lire. The expansion tests work on the
 * process environment instead, through guards that must stay alive until the last expectation.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "donnees/json.hpp"
#include "donnees/reglages.hpp"
#include "sonde_variables.hpp"
#include "systeme/systeme.hpp"

using namespace tolvex;
using tolvex::test::DossierTemp;
using tolvex::test::VariableTemp;

namespace {

class ReglagesTest : public test::FichiersDonneesTest {
protected:
    ReglagesTest() : FichiersDonneesTest("reglages.json") {}
};

constexpr std::uint64_t gio = std::uint64_t{1} << 30;

}  // namespace

TEST(SeuilParDefaut, DixPourCentArrondiEntreDixEtDeuxCents) {
    struct Cas {
        std::uint64_t total;
        std::uint64_t seuil;
    };
    // The threshold is a tenth of the size in GiB, rounded, then held between 10 and 200. 125 GiB
    // gives 12.5 and so 13, where rounding to even would give 12; 2005 GiB gives 200.5, which the
    // upper bound brings back to 200. The last row checks that the largest total still ends at the
    // bound.
    const Cas cas[] = {
        {0, 10},
        {50 * gio, 10},
        {105 * gio, 11},  // 10.5 rounds away from zero
        {125 * gio, 13},
        {static_cast<std::uint64_t>(465.7 * gio), 47},
        {1000 * gio, 100},
        {1995 * gio, 200},
        {2005 * gio, 200},
        {4096 * gio, 200},
        {UINT64_MAX, 200},
    };
    for (const auto& c : cas) EXPECT_EQ(seuil_par_defaut(c.total), c.seuil) << c.total;
}

TEST_F(ReglagesTest, SansFichierUnLecteurCActif) {
    const Reglages r = charger_reglages();
    ASSERT_EQ(r.lecteurs.size(), 1u);
    EXPECT_EQ(r.lecteurs[0].lettre, "C:");
    EXPECT_TRUE(r.lecteurs[0].actif);
    // The expected value is computed from the disk of the machine running the test, so only the
    // bounds that follow can be written as constants.
    EXPECT_EQ(r.lecteurs[0].seuil_go, seuil_par_defaut(espace_disque("C:").second));
    EXPECT_GE(r.lecteurs[0].seuil_go, 10u);
    EXPECT_LE(r.lecteurs[0].seuil_go, 200u);
    EXPECT_FALSE(r.lecteurs[0].derniere_alerte);
    EXPECT_EQ(r.intervalle_analyse_jours, 7u);
    EXPECT_EQ(r.langue, "auto");
    EXPECT_TRUE(r.notif_windows);
    EXPECT_FALSE(r.pushover || r.ntfy || r.commande_active);
    // Loading defaults must not write them: the file appears only on a save.
    EXPECT_FALSE(std::filesystem::exists(fichier()));
}

TEST_F(ReglagesTest, FichierInvalideDonneLesReglagesParDefaut) {
    // The fractional threshold makes the whole document unusable. Its well-formed parts, drive D:
    // and language "en", are dropped with it instead of being merged into the defaults.
    ecrire(R"({"lecteurs": [{"lettre": "D:", "actif": true, "seuil_go": 12.5}], "langue": "en"})");
    const Reglages r = charger_reglages();
    ASSERT_EQ(r.lecteurs.size(), 1u);
    EXPECT_EQ(r.lecteurs[0].lettre, "C:");
    EXPECT_EQ(r.langue, "auto");
}

TEST_F(ReglagesTest, MigrationDeLAncienneForme) {
    // The old form holds one threshold and one alert date at the top level. Loading folds both
    // into a single active C: entry and keeps unrelated fields such as ntfy.
    ecrire(R"({"seuil_alerte_go": 25, "derniere_alerte": "2025-03-04T05:06:07+01:00", "ntfy": true})");
    const Reglages r = charger_reglages();
    ASSERT_EQ(r.lecteurs.size(), 1u);
    EXPECT_EQ(r.lecteurs[0], (ReglageLecteur{"C:", true, 25, "2025-03-04T05:06:07+01:00"}));
    EXPECT_TRUE(r.ntfy);

    ASSERT_TRUE(enregistrer_reglages(r));
    const std::string texte = lire();
    EXPECT_NE(texte.find("\"lecteurs\""), std::string::npos);
    EXPECT_EQ(texte.find("seuil_alerte_go"), std::string::npos) << texte;
    // derniere_alerte now lives only in the drive's entry.
    EXPECT_EQ(texte.find("derniere_alerte"), texte.rfind("derniere_alerte"));
    // The find/rfind comparison would also hold if the date had vanished, both being npos.
    // Comparing the reloaded drives proves that it was kept.
    const Reglages relu = charger_reglages();
    EXPECT_EQ(relu.lecteurs, r.lecteurs);
    EXPECT_FALSE(relu.seuil_alerte_go);
    EXPECT_FALSE(relu.derniere_alerte);
}

TEST_F(ReglagesTest, LecteursInactifsGardesTelsQuels) {
    // Once a drive list is present, the old top-level threshold has no effect: D: keeps 30, not
    // 25, and no C: entry is added although no listed drive is active.
    ecrire(R"({"lecteurs": [{"lettre": "D:", "actif": false, "seuil_go": 30}], "seuil_alerte_go": 25})");
    const Reglages r = charger_reglages();
    ASSERT_EQ(r.lecteurs.size(), 1u);
    EXPECT_EQ(r.lecteurs[0], (ReglageLecteur{"D:", false, 30, std::nullopt}));
}

TEST_F(ReglagesTest, EchecDEnregistrementRenvoieLErreur) {
    // A plain file takes the name Tolvex, so no folder of that name can be created and the save
    // has to report an error.
    std::ofstream(temp.natif() / "Tolvex") << "x";
    const auto r = enregistrer_reglages(Reglages{});
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.erreur().empty());
}

TEST_F(ReglagesTest, EnregistrementsConcurrentsNeSeMelangentPas) {
    Reglages a;
    a.lecteurs = {{"C:", true, 11, std::nullopt}};
    Reglages b = a;
    // The long text makes the two saved files very different in length, so a short write landing
    // over a long one would leave a visible tail.
    b.commande = std::string(20000, 'b');
    std::atomic<int> echecs{0};
    auto boucle = [&](const Reglages& r) {
        for (int i = 0; i < 40; ++i)
            if (!enregistrer_reglages(r)) ++echecs;
    };
    // std::thread copies its arguments, hence std::cref; a and b outlive both threads because of
    // the joins below.
    std::thread t1(boucle, std::cref(a)), t2(boucle, std::cref(b));
    t1.join();
    t2.join();
    EXPECT_EQ(echecs.load(), 0);
    // Either writer may finish last, so both whole values are accepted. Parsing the raw text makes
    // a damaged file fail here, whereas charger_reglages would turn it into defaults.
    const auto relu = lire_json<Reglages>(lire());
    ASSERT_TRUE(relu);
    EXPECT_TRUE(relu.valeur() == a || relu.valeur() == b);
}

TEST(TrouverSeuil, EntreeStockeeOuTailleDuLecteur) {
    Reglages r;
    // The third entry matches "d:" exactly yet loses to "D:", which comes earlier: list order
    // decides, not the closest spelling.
    r.lecteurs = {{"C:", true, 7, std::nullopt}, {"D:", false, 42, std::nullopt}, {"d:", true, 99, std::nullopt}};
    EXPECT_EQ(trouver_seuil(r, "d:"), 42u);  // the first match, inactive or not
    EXPECT_EQ(trouver_seuil(r, "D:"), 42u);
    EXPECT_EQ(trouver_seuil(r, "c:"), 7u);
    // A whole-text comparison: C:\ is another drive text.
    EXPECT_EQ(trouver_seuil(r, "C:\\"), seuil_par_defaut(espace_disque("C:\\").second));
    EXPECT_NE(trouver_seuil(r, "C:\\"), 7u);
    // No entry matches, so the threshold comes from the disk size; 10 is what a size of zero
    // gives. This holds unless a drive of 105 GiB or more is mounted as Q:.
    EXPECT_EQ(trouver_seuil(r, "Q:"), 10u);
}

TEST(TrierLecteursActifs, OrdreDesOctetsDoublonsGardes) {
    Reglages r;
    r.lecteurs = {{"d:", true, 10, std::nullopt},
                  {"C:", false, 10, std::nullopt},
                  {"E:", true, 10, std::nullopt},
                  {"d:", true, 10, std::nullopt},
                  {"B:", true, 10, std::nullopt}};
    // Upper case sorts before lower case by byte value, so "E:" (0x45) precedes "d:" (0x64). The
    // inactive C: is left out.
    EXPECT_EQ(trier_lecteurs_actifs(r), (std::vector<std::string>{"B:", "E:", "d:", "d:"}));
}

TEST(DevelopperVariables, References) {
    VariableTemp lad{"LOCALAPPDATA", "C:\\Users\\Léa\\AppData\\Local"};
    VariableTemp a{"TOLVEX_ESSAI_A", std::nullopt};
    VariableTemp inconnue{"TOLVEX_ESSAI_INCONNUE", std::nullopt};
    VariableTemp b{"TOLVEX_ESSAI_B", "%TOLVEX_ESSAI_C%"};
    VariableTemp c{"TOLVEX_ESSAI_C", "non"};
    VariableTemp lecteur{"LECTEUR", std::nullopt};
    struct Cas {
        const char* texte;
        const char* attendu;
    };
    const Cas sans_a[] = {
        {"%LOCALAPPDATA%\\Temp", "C:\\Users\\Léa\\AppData\\Local\\Temp"},
        {"%localappdata%\\Temp", "C:\\Users\\Léa\\AppData\\Local\\Temp"},
        {"%TOLVEX_ESSAI_INCONNUE%\\x", "%TOLVEX_ESSAI_INCONNUE%\\x"},
        {"50%", "50%"},
        {"%", "%"},
        {"%%", "%%"},
        {"a%%b", "a%%b"},
        {"%TOLVEX_ESSAI_A%B%", "%TOLVEX_ESSAI_A%B%"},
        {"%TOLVEX_ESSAI_B%", "%TOLVEX_ESSAI_C%"},  // a value is not scanned again
        {"%TOLVEX_ESSAI_C%\\%TOLVEX_ESSAI_C%", "non\\non"},
        {"%LECTEUR%\\$Recycle.Bin", "%LECTEUR%\\$Recycle.Bin"},
        {"sans reference", "sans reference"},
        {"", ""},
    };
    for (const auto& k : sans_a) EXPECT_EQ(developper_variables(k.texte), k.attendu) << k.texte;

    // The same text now gives another result: with the variable set, the first two signs are
    // consumed and the last one, left without a partner, stays as typed.
    definir_variable("TOLVEX_ESSAI_A", "x");
    const Cas avec_a[] = {
        {"%TOLVEX_ESSAI_A%B%", "xB%"},
        {"%Tolvex_Essai_A%", "x"},
        // The closing sign is never reused as an opening one.
        {"%TOLVEX_ESSAI_A%TOLVEX_ESSAI_A%", "xTOLVEX_ESSAI_A%"},
        {"y%TOLVEX_ESSAI_A%%TOLVEX_ESSAI_A%z", "yxxz"},
    };
    for (const auto& k : avec_a) EXPECT_EQ(developper_variables(k.texte), k.attendu) << k.texte;
}

TEST(DevelopperVariables, ValeurQuiNEstPasDeLUnicodeLaisseLaReference) {
    VariableTemp invalide{"TOLVEX_ESSAI_INVALIDE", std::nullopt};
    test::definir_variable_invalide("TOLVEX_ESSAI_INVALIDE");
    // Both spellings reach the same variable, and each must come back exactly as typed, case
    // included.
    for (const char* texte : {"%TOLVEX_ESSAI_INVALIDE%\\x", "%tolvex_essai_invalide%\\x"})
        EXPECT_EQ(developper_variables(texte), texte);
}

TEST(ComparerSansCasse, AsciiSeulement) {
    struct Cas {
        const char* a;
        const char* b;
        bool egal;
    };
    // Only A to Z fold. "[" and "{" are also 0x20 apart, so a comparison that merely masked that
    // bit would wrongly match them. A prefix is not a match either.
    const Cas cas[] = {
        {"C:\\Users", "c:\\users", true},
        {"", "", true},
        {"É", "é", false},
        {"é", "é", true},
        {"@", "`", false},  // 0x40 and 0x60 differ by the case bit only
        {"[", "{", false},
        {"C:", "C:\\", false},
        {"abc", "ABD", false},
    };
    for (const auto& c : cas) EXPECT_EQ(comparer_sans_casse(c.a, c.b), c.egal) << c.a << " / " << c.b;
}
