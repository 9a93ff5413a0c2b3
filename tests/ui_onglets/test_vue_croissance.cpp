/*
 * Checks the functions behind the growth tab: which past readings can be compared with now, which
 * folders grew, whether a status already covers them, and how rows and texts read in French and
 * English. Apart from one, the tests pass hand-built values straight to a function and compare the
 * result. The exception, CinqRelevesEtChoixDuPlusAncien, goes through the application state:
 * LecteurAvecReleves stores readings under a temporary APPDATA and puts a tree in the shared
 * results. rafraichir_donnees then loads both, and choisir_comparaison changes the reference
 * reading. That guard has to outlive those calls, because its destructor removes the tree.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "aide/dossier_temp.hpp"
#include "analyse/analyses.hpp"
#include "commun/chemin.hpp"
#include "donnees/fichiers.hpp"
#include "ui/vue_bilan.hpp"
#include "ui/vue_croissance.hpp"

using namespace tolvex;

namespace {

// The 64-bit operand matters: products such as 900 * gio would overflow a 32-bit int.
constexpr std::uint64_t gio = std::uint64_t{1} << 30;
constexpr std::uint64_t mio = std::uint64_t{1} << 20;
// The view puts U+00A0 between number and unit. An ordinary space looks the same in an editor but
// fails the comparison.
const std::string nbsp = "\u00A0";

// Free and total space are the same in each reading built here, so readings differ by date and
// folder sizes alone.
Releve releve(std::string date, std::map<std::string, std::uint64_t> tailles = {}) {
    Releve r;
    r.date = std::move(date);
    r.libre = 50 * gio;
    r.total = 100 * gio;
    r.tailles = std::move(tailles);
    return r;
}

// Gross and net size get the same value, so an expectation does not depend on which of the two is
// read.
EtatCoupable etat(std::string chemin, Etat e = Etat::Ok, std::uint64_t taille = 0) {
    EtatCoupable s;
    s.coupable.nom = "x";
    s.coupable.type = "dossier";
    s.coupable.action = Supprimer{};
    s.chemin = std::move(chemin);
    s.taille = s.taille_nette = taille;
    s.etat = e;
    return s;
}

// octets is taken as given, not summed from the children: a caller has to keep parent and child
// sizes consistent itself.
Noeud dossier(std::string nom, std::uint64_t octets, std::vector<Noeud> enfants = {}) {
    Noeud n;
    n.nom = std::move(nom);
    n.octets = octets;
    n.enfants = std::move(enfants);
    return n;
}

// A data folder of its own and a drive's analysis in the shared results.
class LecteurAvecReleves {
public:
    // APPDATA is switched in the initialiser list, so the readings added in the body go to the
    // temporary folder. They are added in the order given, and the indices the test expects follow
    // that order.
    LecteurAvecReleves(std::string lecteur, Noeud arbre, const std::vector<Releve>& releves)
        : appdata_("APPDATA", chemin_depuis_natif(dossier_.natif())), lecteur_(std::move(lecteur)) {
        for (const Releve& r : releves) EXPECT_TRUE(ajouter_releve(lecteur_, r));
        EtatAnalyses& e = etat_analyses();
        std::lock_guard v(e.verrou_resultats);
        // operator[] creates the drive's entry when there is none. The lock is held until the
        // constructor ends, since the map is shared state.
        e.resultats[lecteur_].arbre = std::move(arbre);
    }
    // The results outlive a test, so the drive is taken out again or the next test would find its
    // tree. This body runs before the members go, and they go in reverse order: appdata_ before
    // the folder it points to.
    ~LecteurAvecReleves() {
        EtatAnalyses& e = etat_analyses();
        std::lock_guard v(e.verrou_resultats);
        e.resultats.erase(lecteur_);
    }

private:
    // Has to stay declared before appdata_, whose initialiser reads its path.
    test::DossierTemp dossier_;
    test::VariableTemp appdata_;
    std::string lecteur_;
};

// Reduces the entries to their indices, so that a test can check the order without spelling out
// the date labels.
std::vector<std::size_t> indices(const std::vector<EntreeComparaison>& entrees) {
    std::vector<std::size_t> v;
    for (const EntreeComparaison& e : entrees) v.push_back(e.index);
    return v;
}

std::vector<std::string> chemins(const std::vector<Hausse>& hausses) {
    std::vector<std::string> v;
    for (const Hausse& h : hausses) v.push_back(h.chemin);
    return v;
}

}  // namespace

TEST(VueCroissance, DeuxRelevesProposentSeulementLePremier) {
    const std::vector<Releve> releves{releve("2024-05-01T10:00:00+02:00"), releve("2024-05-08T10:00:00+02:00")};
    // The last reading stands for the current state, so two readings leave index 0 alone. The hour
    // is shown as written, without conversion to another zone. The parentheses around the braced
    // list keep the macro from splitting it at its commas.
    EXPECT_EQ(entrees_comparaison(releves, false),
              (std::vector<EntreeComparaison>{{0, "01/05/2024 à 10:00"}}));
    EXPECT_EQ(entrees_comparaison(releves, true), (std::vector<EntreeComparaison>{{0, "2024-05-01 10:00"}}));
    // Fewer than two: nothing to compare with.
    EXPECT_TRUE(entrees_comparaison({releves[0]}, false).empty());
    // An empty list is a case of its own: size() is unsigned, so size() - 1 would wrap to a huge
    // number.
    EXPECT_TRUE(entrees_comparaison({}, false).empty());
}

TEST(VueCroissance, DateIllisibleMontreeTelleQuelle) {
    // The last reading is left out for its position, even though its date cannot be read. The
    // other two come back newest index first, 1 then 0, and the unreadable date does not move its
    // entry.
    const std::vector<Releve> releves{releve("hier soir"), releve("2024-05-08T10:00:00Z"), releve("x")};
    EXPECT_EQ(entrees_comparaison(releves, false),
              (std::vector<EntreeComparaison>{{1, "08/05/2024 à 10:00"}, {0, "hier soir"}}));
    // Month 13 has the right shape but no calendar meaning, so the text comes back whole instead
    // of as 01/13/2024.
    EXPECT_EQ(texte_date_releve("2024-13-01T10:00:00Z", false), "2024-13-01T10:00:00Z");
}

TEST(VueCroissance, CinqRelevesEtChoixDuPlusAncien) {
    // Now: Films 5 GiB, Jeux 3 GiB, Docs 300 MiB.
    Noeud arbre = dossier("Q:\\", 8 * gio + 300 * mio,
                          {dossier("Videos", 5 * gio, {dossier("Films", 5 * gio)}), dossier("Jeux", 3 * gio),
                           dossier("Docs", 300 * mio)});
    // Against this reading the growth is 6 GiB 300 MiB for the drive, 4 GiB for Videos and for
    // Films, and 2 GiB for Jeux. Docs is missing from both maps; even counted from zero, its 300
    // MiB stay under the 1 GiB limit.
    const std::map<std::string, std::uint64_t> ancien{
        {"Q:\\", 2 * gio}, {"Q:\\Videos", gio}, {"Q:\\Videos\\Films", gio}, {"Q:\\Jeux", gio}};
    // Same sizes as the tree, except that the drive lacks the 300 MiB of Docs: a growth too small
    // to be listed.
    const std::map<std::string, std::uint64_t> recent{
        {"Q:\\", 8 * gio}, {"Q:\\Videos", 5 * gio}, {"Q:\\Videos\\Films", 5 * gio}, {"Q:\\Jeux", 3 * gio}};
    std::vector<Releve> releves{releve("2024-05-01T10:00:00+02:00", ancien)};
    // Readings 1 to 4 share the recent sizes, so the choice between index 3 and index 0 decides
    // whether there is growth to show.
    for (int jour = 2; jour <= 5; ++jour) releves.push_back(releve("2024-05-0" + std::to_string(jour) + "T10:00:00+02:00", recent));
    LecteurAvecReleves lecteur("Q:", std::move(arbre), releves);

    Application app;
    app.lecteur = "Q:";
    // true resets the choice to the reading just before the last one: index 3 out of five.
    rafraichir_donnees(app, true);
    ASSERT_EQ(app.releves.size(), 5u);
    EXPECT_EQ(app.index_comparaison, 3u);
    EXPECT_EQ(indices(entrees_comparaison(app.releves, false)), (std::vector<std::size_t>{3, 2, 1, 0}));
    EXPECT_TRUE(app.hausses.empty());
    const EtatCoupable jeux = etat("Q:\\Jeux", Etat::Ok, 3 * gio);
    // Jeux has 3 GiB now and 3 GiB in reading 3, hence the equals sign.
    EXPECT_EQ(vue_ligne_bilan(jeux, app.releves, app.index_comparaison, false).ecart, "=");

    // Index 3 is already the choice, so the call returns false; the next one changes it and
    // returns true.
    EXPECT_FALSE(choisir_comparaison(app, 3));
    ASSERT_TRUE(choisir_comparaison(app, 0));
    EXPECT_EQ(app.index_comparaison, 0u);
    // Videos is hidden: Films explains its growth.
    EXPECT_EQ(chemins(app.hausses), (std::vector<std::string>{"Q:\\", "Q:\\Videos\\Films", "Q:\\Jeux"}));
    ASSERT_EQ(app.hausses.size(), 3u);
    EXPECT_EQ(app.hausses[2], (Hausse{"Q:\\Jeux", gio, 3 * gio}));
    // The Overview's change column follows the same choice.
    EXPECT_EQ(vue_ligne_bilan(jeux, app.releves, app.index_comparaison, false).ecart, "+2,0" + nbsp + "Go");
    // A reload without reset keeps the choice.
    rafraichir_donnees(app, false);
    EXPECT_EQ(app.index_comparaison, 0u);
}

TEST(VueCroissance, ConnuOuInconnu) {
    // In order: same path as a status, inside one, containing one, same path in another case, a
    // sibling that merely shares the prefix, and a path whose status is absent.
    const std::vector<Hausse> hausses{{"C:\\Donnees\\Cache", gio, 3 * gio},
                                      {"C:\\Donnees\\Cache\\Gros", 0, 2 * gio},
                                      {"C:\\Donnees", gio, 5 * gio},
                                      {"c:\\JEUX", 0, 2 * gio},
                                      {"C:\\Donnees2", 0, 2 * gio},
                                      {"C:\\Videos", 0, 2 * gio}};
    // Videos only matches an absent status, which covers nothing.
    const std::vector<EtatCoupable> etats{etat("C:\\Donnees\\Cache", Etat::ANettoyer), etat("C:\\Jeux", Etat::GrosInfo),
                                          etat("C:\\Videos", Etat::Absent)};
    const std::vector<LigneHausse> fr = lignes_hausses(hausses, etats, false);
    // One entry per growth above, in the same order: adding a case means extending both lists.
    const bool attendu[] = {true, true, true, true, false, false};
    // Has to be an ASSERT: the loop uses one index for the rows, the growths and the expected
    // values.
    ASSERT_EQ(fr.size(), std::size(attendu));
    for (std::size_t i = 0; i < fr.size(); ++i) {
        EXPECT_EQ(fr[i].chemin, hausses[i].chemin);
        EXPECT_EQ(fr[i].connu, attendu[i]) << fr[i].chemin;
        EXPECT_EQ(fr[i].tag, attendu[i] ? (Pastille{"connu", theme::neutre, theme::encre_secondaire})
                                        : (Pastille{"INCONNU", theme::fond_ambre, theme::ambre}))
            << fr[i].chemin;
        // octets carries the size now, not the growth: 3 GiB for the first row, which grew by 2.
        EXPECT_EQ(fr[i].octets, hausses[i].maintenant);
    }
    const std::vector<LigneHausse> en = lignes_hausses(hausses, etats, true);
    EXPECT_EQ(en[0].tag.texte, "known");
    EXPECT_EQ(en[4].tag.texte, "UNKNOWN");
}

TEST(VueCroissance, ColonnesDUneLigne) {
    // 500 MiB is 0.49 GiB and shows as 0,5; 500 MiB + 1 GiB shows as 1,5. The growth comes from
    // the bytes, so it is exactly 1,0.
    const std::vector<Hausse> hausses{{"C:\\A", 500 * mio, 500 * mio + gio}, {"C:\\B", 120 * gio, 250 * gio}};
    const std::vector<LigneHausse> fr = lignes_hausses(hausses, {}, false);
    EXPECT_EQ(fr[0].avant, "0,5" + nbsp + "Go");
    EXPECT_EQ(fr[0].maintenant, "1,5" + nbsp + "Go");
    EXPECT_EQ(fr[0].hausse, "+1,0" + nbsp + "Go");  // exactly 1 GiB
    // From 100 on, a size loses its decimal, as in 120, but a growth keeps it, as in +130,0.
    EXPECT_EQ(fr[1].avant, "120" + nbsp + "Go");
    EXPECT_EQ(fr[1].hausse, "+130,0" + nbsp + "Go");
    const std::vector<LigneHausse> en = lignes_hausses(hausses, {}, true);
    EXPECT_EQ(en[0].hausse, "+1.0" + nbsp + "GB");
    EXPECT_EQ(en[0].avant, "0.5" + nbsp + "GB");
}

TEST(VueCroissance, VingtPlusGrosDossiersADeuxNiveaux) {
    // These four are larger than the folders added below but lie at the wrong depth: the drive and
    // Un too high, Trois and Quatre too low. One of them in the result would mean that depth is
    // not filtered.
    std::map<std::string, std::uint64_t> tailles{{"C:\\", 900 * gio},
                                                 {"C:\\Un", 800 * gio},
                                                 {"C:\\Un\\Deux\\Trois", 700 * gio},
                                                 {"C:\\Un\\Deux\\Trois\\Quatre", 600 * gio}};
    // 30 folders two levels down: sizes 1 to 30 GiB, each size twice in a row.
    for (int i = 0; i < 30; ++i) {
        // Builds A0 to C9, two characters and the terminating zero the concatenation below needs.
        // For i = 28 the name is C8 and the size 1 + 28 / 2 = 15 GiB; integer division gives C9
        // the same size.
        const char nom[] = {static_cast<char>('A' + i / 10), static_cast<char>('0' + i % 10), 0};
        tailles[std::string("C:\\P\\") + nom] = std::uint64_t(1 + i / 2) * gio;
    }
    const std::vector<Releve> releves{releve("2024-05-01T10:00:00Z", {{"C:\\X\\Y", 999 * gio}}),
                                      releve("2024-05-08T10:00:00Z", tailles)};
    const std::vector<GrosDossier> plus_gros = plus_gros_dossiers(releves);
    ASSERT_EQ(plus_gros.size(), 20u);
    // Largest first, equal sizes in path order; the first reading is not read.
    EXPECT_EQ(plus_gros[0], (GrosDossier{"C:\\P\\C8", 15 * gio}));
    EXPECT_EQ(plus_gros[1], (GrosDossier{"C:\\P\\C9", 15 * gio}));
    EXPECT_EQ(plus_gros[2], (GrosDossier{"C:\\P\\C6", 14 * gio}));
    // The sizes 15 down to 7 fill places 0 to 17 in pairs, so the last two places go to the 6 GiB
    // pair, i = 10 and 11.
    EXPECT_EQ(plus_gros[18], (GrosDossier{"C:\\P\\B0", 6 * gio}));
    EXPECT_EQ(plus_gros[19], (GrosDossier{"C:\\P\\B1", 6 * gio}));
    // rfind with position 0 can match at the very start alone, so it works as a test for the
    // prefix.
    for (const GrosDossier& d : plus_gros) EXPECT_EQ(d.chemin.rfind("C:\\P\\", 0), 0u) << d.chemin;
}

TEST(VueCroissance, SansReleveAucunGrosDossier) {
    EXPECT_TRUE(plus_gros_dossiers({}).empty());
    // One reading is enough here, unlike for a comparison, and its date is not needed: "x" does no
    // harm.
    EXPECT_EQ(plus_gros_dossiers({releve("x", {{"C:\\A\\B", gio}})}), (std::vector<GrosDossier>{{"C:\\A\\B", gio}}));
}

TEST(VueCroissance, TextesDeLOnglet) {
    const TextesCroissance fr = textes_croissance(false), en = textes_croissance(true);
    EXPECT_EQ(fr.comparer, "Comparer l'état actuel avec l'analyse du");
    EXPECT_EQ(en.comparer, "Compare the current state with the analysis of");
    // The expected sentences spell out the 1 Go limit and, further down, the 7 days, so a change
    // to either displayed value has to be made here too.
    EXPECT_EQ(fr.aucune_hausse, "Aucun dossier n'a pris 1 Go ou plus depuis cette analyse.");
    EXPECT_EQ(en.aucune_hausse, "No folder grew by 1 GB or more since that analysis.");
    EXPECT_EQ(fr.entetes, (std::vector<std::string>{"Dossier", "Avant", "Maintenant", "Hausse", ""}));
    EXPECT_EQ(en.entetes, (std::vector<std::string>{"Folder", "Before", "Now", "Growth", ""}));
    EXPECT_EQ(fr.premiere_titre, "Première analyse enregistrée");
    EXPECT_EQ(en.premiere_titre, "First analysis saved");
    EXPECT_EQ(fr.premiere_texte,
              "Les écarts apparaîtront dès la prochaine analyse (automatique tous les 7 jours, ou « Analyser »). En "
              "attendant, voici les plus gros dossiers.");
    EXPECT_EQ(en.ajouter, "Add to catalog");
}
