/*
 * Checks what the window frame shows around the tabs: free space and its bar, the analysis block,
 * tab labels, drive buttons and the card for a drive without analysis. Inputs are plain numbers
 * and small structures, and the results are compared as texts, colours and fractions without
 * drawing a frame. The tab order in the labels and the indexes returned for a starting tab have to
 * agree, since both describe the same six tabs.
 */
#include <gtest/gtest.h>

#include "ui/vue_cadre.hpp"

using namespace tolvex;

namespace {

constexpr std::uint64_t go = std::uint64_t{1} << 30;
// Expected before the unit of formatted sizes. The threshold in the free space line and the drive
// buttons have ordinary spaces instead, so the two can't be swapped.
const std::string nbsp = "\u00A0";

// Only the letter and the active flag vary between drives; the 10 and the empty last value are the
// same for each.
Reglages reglages(std::vector<std::pair<std::string, bool>> lecteurs) {
    Reglages r;
    for (auto& [lettre, actif] : lecteurs) r.lecteurs.push_back(ReglageLecteur{lettre, actif, 10, std::nullopt});
    return r;
}

}  // namespace

TEST(VueCadre, EspaceLibreEtBarre) {
    // Free space is 70 1/3 of 250 Go, shown as 70. Used space is 179 2/3, shown as 180, and 179.67
    // / 250 = 71.9 % rounds to 72.
    const VueEspace v = vue_espace("C:", 70 * go + go / 3, 250 * go, 25, false);
    EXPECT_EQ(v.titre, "ESPACE LIBRE SUR C:");
    EXPECT_EQ(v.libre_go, "70");
    EXPECT_FALSE(v.alerte);
    EXPECT_EQ(v.couleur_libre, theme::encre);
    EXPECT_EQ(v.unite, "Go libres");
    EXPECT_EQ(v.sur, "sur 250" + nbsp + "Go · alerte sous 25 Go");
    EXPECT_NEAR(v.fraction, 1.0 - (70.0 + 1.0 / 3) / 250, 1e-9);
    ASSERT_TRUE(v.marqueur);
    // The bar fills with used space, so the threshold counts back from the right end: 1 - 25 / 250
    // = 0.9.
    EXPECT_NEAR(*v.marqueur, 0.9, 1e-9);
    EXPECT_EQ(v.occupes, "180" + nbsp + "Go occupés (72 %)");
    const VueEspace en = vue_espace("C:", 70 * go + go / 3, 250 * go, 25, true);
    EXPECT_EQ(en.sur, "of 250" + nbsp + "GB · alert below 25 GB");
    EXPECT_EQ(en.occupes, "180" + nbsp + "GB used (72%)");
    EXPECT_EQ(en.unite, "GB free");
}

TEST(VueCadre, AlerteSurLeNombreEntierArrondiParDefaut) {
    // 19.9 Go shows as 20 but is below a threshold of 20.
    const VueEspace juste_dessous = vue_espace("D:", 20 * go - go / 10, 100 * go, 20, false);
    EXPECT_EQ(juste_dessous.libre_go, "20");
    EXPECT_TRUE(juste_dessous.alerte);
    EXPECT_EQ(juste_dessous.couleur_libre, theme::danger);
    EXPECT_EQ(juste_dessous.couleur_barre, theme::danger);
    // The comparison is strict: exactly 20 Go free with a threshold of 20 raises no alert.
    EXPECT_FALSE(vue_espace("D:", 20 * go, 100 * go, 20, false).alerte);
    // A threshold larger than the drive puts the marker at the left edge.
    EXPECT_EQ(*vue_espace("D:", 20 * go, 100 * go, 500, false).marqueur, 0.0);
}

TEST(VueCadre, LecteurIllisible) {
    // A total of 0 leaves nothing to divide by: the fraction must be 0 and the marker absent, not
    // NaN. The alert is on because 0 free is below 10.
    const VueEspace v = vue_espace("Q:", 0, 0, 10, false);
    EXPECT_TRUE(v.alerte);
    EXPECT_EQ(v.libre_go, "0");
    EXPECT_EQ(v.fraction, 0.0);
    EXPECT_FALSE(v.marqueur);
    EXPECT_EQ(v.occupes, "0" + nbsp + "Mo occupés (0 %)");
    // More free than total (a quota): used is 0, the bar empty.
    const VueEspace quota = vue_espace("Q:", 20 * go, 10 * go, 1, false);
    EXPECT_EQ(quota.fraction, 0.0);
    EXPECT_EQ(quota.occupes, "0" + nbsp + "Mo occupés (-100 %)");
}

TEST(VueCadre, LargeurDeLaBarre) {
    // Neither a fixed share nor a fixed margin fits both points: 700 is 70 % of 1000 but 160 is 40
    // % of 400, and the differences are 300 and 240.
    EXPECT_EQ(largeur_barre(1000), 700);
    EXPECT_EQ(largeur_barre(400), 160);
}

TEST(VueCadre, BlocAnalyseEnCours) {
    EntreeBlocAnalyse e;
    e.en_cours = true;
    e.lecteur = "C:";
    // Differs from the selected drive on purpose of the check: the title must name D:, the one
    // being read, and not C:.
    e.lecteur_en_cours = "D:";
    e.fichiers = 1234567;
    e.octets = 2 * go;
    e.en_attente = 2;
    const VueBlocAnalyse fr = vue_bloc_analyse(e, false);
    EXPECT_EQ(fr.bouton_arreter, "Arrêter");
    EXPECT_EQ(fr.titre, "Analyse de D: en cours…");
    // French groups thousands with the narrow no-break space U+202F, where English uses a comma.
    EXPECT_EQ(fr.compteurs, "1\u202F234\u202F567 fichiers · 2,0" + nbsp + "Go · 2 lecteur(s) en attente");
    // With no drive waiting, the last part of the counter line disappears instead of showing 0.
    e.en_attente = 0;
    const VueBlocAnalyse en = vue_bloc_analyse(e, true);
    EXPECT_EQ(en.titre, "Analysing D:…");
    EXPECT_EQ(en.compteurs, "1,234,567 files · 2.0" + nbsp + "GB");
    EXPECT_FALSE(en.sans_droits);  // nothing else while an analysis runs
}

TEST(VueCadre, BlocAnalyseAuRepos) {
    // Apart from the drive, the defaults apply: nothing running, no earlier analysis and no
    // administrator rights, hence the notice on protected folders.
    EntreeBlocAnalyse e;
    e.lecteur = "C:";
    const VueBlocAnalyse aucune = vue_bloc_analyse(e, false);
    EXPECT_EQ(aucune.bouton_analyser, "Analyser C:");
    EXPECT_EQ(aucune.derniere, "Aucune analyse pour l'instant");
    ASSERT_TRUE(aucune.sans_droits);
    EXPECT_EQ(*aucune.sans_droits, "Sans droits administrateur : dossiers protégés non lus");

    // The hour is expected as written at its own offset, 23:30 at +02:00; in UTC it would be
    // 21:30. The duration rounds to the nearest second, 42.6 to 43.
    e.derniere = EntreeBlocAnalyse::Derniere{*lire_rfc3339("2024-05-01T23:30:00+02:00"),
                                             std::chrono::milliseconds(42'600), 1500};
    e.admin = true;
    const VueBlocAnalyse fr = vue_bloc_analyse(e, false);
    EXPECT_EQ(fr.derniere, "Dernière analyse : 01/05/2024 à 23:30, en 43 s");
    ASSERT_TRUE(fr.illisibles);
    EXPECT_EQ(*fr.illisibles, "1\u202F500 dossiers illisibles");
    EXPECT_FALSE(fr.sans_droits);
    const VueBlocAnalyse en = vue_bloc_analyse(e, true);
    EXPECT_EQ(en.bouton_analyser, "Analyse C:");
    EXPECT_EQ(en.derniere, "Last analysis: 2024-05-01 23:30, in 43 s");
    EXPECT_EQ(*en.illisibles, "1,500 unreadable folders");

    // Demo mode hides both notices, although the 1500 unreadable folders are still set and the
    // rights are gone again.
    e.demo = true;
    e.admin = false;
    const VueBlocAnalyse demo = vue_bloc_analyse(e, false);
    EXPECT_FALSE(demo.illisibles);
    EXPECT_FALSE(demo.sans_droits);
}

TEST(VueCadre, LibellesDesOnglets) {
    // Positions matter: Bilan is 0 and Réglages 5, the same numbers that choisir_onglet_depart
    // returns.
    EXPECT_EQ(libelles_onglets(0, false),
              (std::vector<std::string>{"Bilan", "Ce qui a grossi", "Explorer", "Catalogue", "Historique", "Réglages"}));
    EXPECT_EQ(libelles_onglets(3, true),
              (std::vector<std::string>{"Overview (3)", "What grew", "Explorer", "Catalog", "History", "Settings"}));
    // A count of 0 adds no brackets, and a positive one goes on the first tab alone.
    EXPECT_EQ(libelles_onglets(3, false)[0], "Bilan (3)");

    std::vector<EtatCoupable> etats(5);
    // Three of five are to be cleaned. Neither GrosInfo nor the state left at its default may add
    // to the count.
    etats[0].etat = etats[2].etat = etats[4].etat = Etat::ANettoyer;
    etats[1].etat = Etat::GrosInfo;
    EXPECT_EQ(compter_a_nettoyer(etats), 3u);
}

TEST(VueCadre, ListeDuSelecteurDeLecteurs) {
    EXPECT_EQ(lecteurs_selecteur(reglages({{"C:", true}}), "C:"), (std::vector<std::string>{"C:"}));
    // The C: given as second argument comes first even when the settings lack it.
    EXPECT_EQ(lecteurs_selecteur(reglages({{"E:", true}}), "C:"), (std::vector<std::string>{"C:", "E:"}));
    // Exact comparison: c: and C: are two drives.
    EXPECT_EQ(lecteurs_selecteur(reglages({{"c:", true}}), "C:"), (std::vector<std::string>{"C:", "c:"}));
    // C: moves to the front although it is listed last, without appearing twice, and the inactive
    // D: is dropped.
    EXPECT_EQ(lecteurs_selecteur(reglages({{"E:", true}, {"D:", false}, {"C:", true}}), "C:"),
              (std::vector<std::string>{"C:", "E:"}));
}

TEST(VueCadre, BoutonsDeLecteur) {
    // 70.5 Go must come out as 70, not 71.
    const VueBoutonLecteur choisi = vue_bouton_lecteur("C:", "C:", 70 * go + go / 2, 20, false);
    EXPECT_EQ(choisi.texte, "C:  70 Go");
    EXPECT_TRUE(choisi.gras);
    EXPECT_EQ(choisi.encre, theme::blanc);
    EXPECT_EQ(choisi.fond, theme::sombre);
    const VueBoutonLecteur choisi_alerte = vue_bouton_lecteur("C:", "C:", 5 * go, 20, true);
    EXPECT_EQ(choisi_alerte.texte, "C:  5 GB");
    // On the selected button an alert colours the background; on the others, as below, it colours
    // the text and the background stays neutral.
    EXPECT_EQ(choisi_alerte.fond, theme::danger);
    const VueBoutonLecteur autre = vue_bouton_lecteur("D:", "C:", 5 * go, 20, false);
    EXPECT_FALSE(autre.gras);
    EXPECT_EQ(autre.fond, theme::neutre);
    EXPECT_EQ(autre.encre, theme::danger);
    EXPECT_EQ(vue_bouton_lecteur("D:", "C:", 50 * go, 20, false).encre, theme::encre);
}

TEST(VueCadre, CarteSansAnalyse) {
    // The first flag says whether the drive is being analysed or queued, the second picks English.
    const VueSansAnalyse occupe = vue_sans_analyse("D:", true, false);
    EXPECT_EQ(occupe.titre, "Analyse de D: en cours ou en attente");
    EXPECT_EQ(occupe.texte, "Une à deux minutes par lecteur en général.");
    const VueSansAnalyse libre = vue_sans_analyse("D:", false, false);
    EXPECT_EQ(libre.titre, "Pas encore d'analyse");
    EXPECT_EQ(libre.texte, "Lancez « Analyser D: » en haut à droite.");
    EXPECT_EQ(vue_sans_analyse("D:", false, true).texte, "Click \"Analyse D:\" at the top right.");
    EXPECT_EQ(vue_sans_analyse("D:", true, true).titre, "Analysis of D: running or waiting");
}

TEST(VueCadre, OngletDeDepart) {
    // Case is ignored, even for the accented É, and the settings tab is accepted with or without
    // accents. Names that match nothing fall back to 0: the empty one, the English one and one
    // with a leading space, which isn't trimmed.
    const std::pair<const char*, std::uint8_t> cas[] = {
        {"croissance", 1}, {"Croissance", 1}, {"explorer", 2}, {"catalogue", 3}, {"historique", 4},
        {"reglages", 5},   {"REGLAGES", 5},   {"Réglages", 5}, {"RÉGLAGES", 5}, {"bilan", 0},
        {"", 0},           {"settings", 0},   {" reglages", 0},
    };
    for (const auto& [nom, onglet] : cas) EXPECT_EQ(choisir_onglet_depart(nom), onglet) << nom;
}
