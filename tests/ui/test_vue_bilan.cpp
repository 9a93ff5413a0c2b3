/*
 * Checks the wording, colours and flags shown for measured culprits: the summary card, the table
 * rows, the restore point tick and the cleanup plan. The cases build culprit states and, for the
 * change column, past readings with the helpers below. They pass these to a view function and
 * compare the returned structure or text, so nothing is drawn. A path in a reading must equal the
 * state's path for the two sizes to be compared.
 */
#include <gtest/gtest.h>

#include "ui/vue_bilan.hpp"

using namespace tolvex;

namespace {

// Binary unit, 2^30 bytes, so 5 * go is expected to print as exactly 5,0.
constexpr std::uint64_t go = std::uint64_t{1} << 30;
// The no-break space looks like an ordinary one in a failure message, but the two compare as
// different strings.
const std::string nbsp = "\u00A0";

EtatCoupable etat(std::string nom, Etat e, std::uint64_t taille, std::uint64_t nette = UINT64_MAX) {
    EtatCoupable s;
    s.coupable.nom = nom;
    s.coupable.type = "dossier";
    s.coupable.seuil_go = 2.5;
    s.coupable.action = Supprimer{};
    s.chemin = "C:\\" + nom;
    s.taille = taille;
    s.taille_nette = nette == UINT64_MAX ? taille : nette;
    s.etat = e;
    return s;
}

// Fills in the sizes by path and leaves the other fields at their defaults.
Releve releve(std::map<std::string, std::uint64_t> tailles) {
    Releve r;
    r.tailles = std::move(tailles);
    return r;
}

}  // namespace

// GrosInfo stays out of the count even at 50 Go against a threshold of 2.5: the state decides, not
// the size.
TEST(VueBilan, ResumeSansCoupableANettoyerMemeAvecDesGros) {
    const std::vector<EtatCoupable> etats{etat("A", Etat::GrosInfo, 50 * go), etat("B", Etat::Ok, go)};
    const VueResume fr = vue_resume(etats, false);
    EXPECT_EQ(fr.tag, (Pastille{"RIEN À FAIRE", theme::fond_vert, theme::vert}));
    EXPECT_EQ(fr.phrase, "Aucun coupable connu ne dépasse son seuil.");
    const VueResume en = vue_resume(etats, true);
    EXPECT_EQ(en.tag.texte, "NOTHING TO DO");
    EXPECT_EQ(en.phrase, "No known culprit is above its threshold.");
}

TEST(VueBilan, ResumeCompteEtAdditionneLesTaillesNettes) {
    // The first one's whole size is larger: only its net size counts.
    const std::vector<EtatCoupable> etats{etat("A", Etat::ANettoyer, 9 * go, 1 * go), etat("B", Etat::ANettoyer, 2 * go),
                                          etat("C", Etat::ANettoyer, 3 * go), etat("D", Etat::GrosInfo, 7 * go)};
    // Net sizes give 1 + 2 + 3 = 6 Go. Whole sizes would give 14, and the 7 Go of D are left out
    // because its state is GrosInfo.
    const VueResume fr = vue_resume(etats, false);
    EXPECT_EQ(fr.tag, (Pastille{"3 À NETTOYER", theme::fond_danger, theme::danger}));
    EXPECT_EQ(fr.phrase, "environ 6,0" + nbsp + "Go récupérables avec les commandes du catalogue.");
    const VueResume en = vue_resume(etats, true);
    EXPECT_EQ(en.tag.texte, "3 TO CLEAN");
    EXPECT_EQ(en.phrase, "about 6.0" + nbsp + "GB can be freed with the catalog actions.");
}

TEST(VueBilan, CelluleNetteAvecSaBulle) {
    // The cell shows the net 3 Go and the tooltip explains the gap: 5 - 3 = 2 Go belong to other
    // culprits.
    const LigneBilan l = vue_ligne_bilan(etat("A", Etat::ANettoyer, 5 * go, 3 * go), {}, 0, false);
    EXPECT_TRUE(l.net);
    EXPECT_EQ(l.taille, "3,0" + nbsp + "Go");
    EXPECT_EQ(l.bulle_taille, "Dossier entier : 5,0" + nbsp + "Go, dont 2,0" + nbsp +
                                  "Go suivis à part par d'autres coupables");
    const LigneBilan en = vue_ligne_bilan(etat("A", Etat::ANettoyer, 5 * go, 3 * go), {}, 0, true);
    EXPECT_EQ(en.bulle_taille,
              "Whole folder: 5.0" + nbsp + "GB, of which 2.0" + nbsp + "GB is tracked separately by other culprits");

    // With equal net and whole sizes the row isn't marked as net.
    const LigneBilan entier = vue_ligne_bilan(etat("B", Etat::Ok, 5 * go), {}, 0, false);
    EXPECT_FALSE(entier.net);
    EXPECT_EQ(entier.taille, "5,0" + nbsp + "Go");
}

TEST(VueBilan, AbsentFaussePisteEtFichier) {
    const LigneBilan absent = vue_ligne_bilan(etat("A", Etat::Absent, 0), {}, 0, false);
    EXPECT_EQ(absent.taille, "-");
    EXPECT_FALSE(absent.nettoyer);
    EXPECT_FALSE(absent.explorer);
    EXPECT_EQ(absent.etat, (Pastille{"absent", theme::neutre, theme::encre_secondaire}));

    // A false lead shows no threshold and offers no cleanup, even at 4 Go with a delete action,
    // but its folder can still be explored.
    EtatCoupable piste = etat("P", Etat::FaussePiste, 4 * go);
    piste.coupable.type = "fausse-piste";
    const LigneBilan p = vue_ligne_bilan(piste, {}, 0, false);
    EXPECT_EQ(p.seuil, "-");
    EXPECT_FALSE(p.nettoyer);
    EXPECT_TRUE(p.explorer);
    EXPECT_EQ(p.etat.texte, "fausse piste");

    // A single file loses the explore button and keeps the cleaning one.
    EtatCoupable fichier = etat("F", Etat::ANettoyer, 4 * go);
    fichier.coupable.type = "fichier";
    const LigneBilan f = vue_ligne_bilan(fichier, {}, 0, false);
    EXPECT_FALSE(f.explorer);
    EXPECT_TRUE(f.nettoyer);
    EXPECT_TRUE(f.nettoyer_principal);
    EXPECT_EQ(f.seuil, "2,5" + nbsp + "Go");
}

TEST(VueBilan, BoutonNettoyerSelonActionTailleEtEtat) {
    // Without an action there is nothing to launch, even though the state asks for cleaning.
    EtatCoupable sans_action = etat("A", Etat::ANettoyer, 4 * go);
    sans_action.coupable.action = Aucune{};
    EXPECT_FALSE(vue_ligne_bilan(sans_action, {}, 0, false).nettoyer);
    // A size of 0 hides the button too, although the action here is Supprimer.
    EXPECT_FALSE(vue_ligne_bilan(etat("B", Etat::Ok, 0), {}, 0, false).nettoyer);
    // Cleaning is offered for GrosInfo as well, but not as the main button.
    const LigneBilan gros = vue_ligne_bilan(etat("C", Etat::GrosInfo, go), {}, 0, false);
    EXPECT_TRUE(gros.nettoyer);
    EXPECT_FALSE(gros.nettoyer_principal);
    EXPECT_EQ(gros.etat, (Pastille{"gros (info)", theme::fond_ambre, theme::ambre}));
    EXPECT_EQ(vue_ligne_bilan(etat("D", Etat::ANettoyer, go), {}, 0, true).etat.texte, "to clean");
}

TEST(VueBilan, CelluleEcart) {
    const EtatCoupable e = etat("A", Etat::ANettoyer, 5 * go);
    const Releve avec = releve({{"C:\\A", 2 * go}});
    // One reading: nothing to compare with.
    EXPECT_EQ(vue_ligne_bilan(e, {avec}, 0, false).ecart, "");
    // The index picks the reading to compare with, here the first: 5 - 2 = +3 Go. The second has
    // to exist, but its lack of the path changes nothing.
    EXPECT_EQ(vue_ligne_bilan(e, {avec, releve({})}, 0, false).ecart, "+3,0" + nbsp + "Go");
    // The chosen reading lacks the path (under 256 Mo then): empty, not "=".
    EXPECT_EQ(vue_ligne_bilan(e, {releve({}), avec}, 0, false).ecart, "");
    // The key is compared exactly.
    EXPECT_EQ(vue_ligne_bilan(e, {releve({{"c:\\a", 2 * go}}), avec}, 0, false).ecart, "");
    // An index outside the list.
    EXPECT_EQ(vue_ligne_bilan(e, {avec, avec}, 2, false).ecart, "");
    // An unchanged size gives =, which keeps it apart from the empty cell of a missing comparison.
    EXPECT_EQ(vue_ligne_bilan(e, {releve({{"C:\\A", 5 * go}}), avec}, 0, false).ecart, "=");
    // 5 - 8 = -3 Go, written with the minus sign U+2212 and not the ASCII hyphen.
    EXPECT_EQ(vue_ligne_bilan(e, {releve({{"C:\\A", 8 * go}}), avec}, 0, false).ecart, "\u2212" "3,0" + nbsp + "Go");
}

// An absent Rust-target family resolves to its search folder, not to a
// target: nothing to compare. An absent folder or file keeps its own
// path, gone since the reading.
TEST(VueBilan, CelluleEcartDUnAbsent) {
    struct Cas {
        const char* type;
        Etat etat;
        std::uint64_t taille;
        std::string attendu;
    };
    // The reading holds 44 Go. An absent folder counts as 0 now, so 0 - 44 = -44, while a target
    // that is present gives 40 - 44 = -4. The first two rows differ only by type.
    const Cas cas[] = {
        {"rust-target", Etat::Absent, 0, ""},
        {"dossier", Etat::Absent, 0, "\u2212" "44,0" + nbsp + "Go"},
        {"fichier", Etat::Absent, 0, "\u2212" "44,0" + nbsp + "Go"},
        {"rust-target", Etat::Ok, 40 * go, "\u2212" "4,0" + nbsp + "Go"},
    };
    for (const Cas& c : cas) {
        EtatCoupable e = etat("bob", c.etat, c.taille);
        e.coupable.type = c.type;
        // The empty second reading is needed because a lone one would leave the cell blank.
        const std::vector<Releve> releves = {releve({{"C:\\bob", 44 * go}}), releve({})};
        EXPECT_EQ(vue_ligne_bilan(e, releves, 0, false).ecart, c.attendu) << c.type;
    }
}

TEST(VueBilan, CochePointDeRestauration) {
    struct Cas {
        const char* chemin;
        Action action;
        bool coche;
    };
    // Either the path or the action can set the tick: a path starting with C:\Windows, in upper or
    // lower case, or Dism and CacheLivraison even on D:. C:\Win is too short to match.
    const Cas cas[] = {
        {"C:\\Windows\\Temp", Supprimer{}, true},
        {"c:\\WINDOWS\\Logs", Supprimer{}, true},
        {"C:\\WindowsApps\\x", Supprimer{}, true},  // a plain prefix test
        {"D:\\Cache", Supprimer{}, false},
        {"C:\\Win", Supprimer{}, false},
        {"D:\\Cache", Dism{}, true},
        {"D:\\Cache", CacheLivraison{}, true},
        {"D:\\Cache", CargoClean{}, false},
        {"C:\\Users\\x\\AppData", Corbeille{}, false},
    };
    for (const Cas& c : cas) EXPECT_EQ(cocher_point_restauration(c.chemin, c.action), c.coche) << c.chemin;
}

TEST(VueBilan, PlanPrendLaTailleNetteEtLesNomsAffiches) {
    EtatCoupable e = etat("Cache", Etat::ANettoyer, 5 * go, 3 * go);
    e.coupable.nom_en = "Cache EN";
    e.coupable.note = "note fr";
    e.coupable.note_en = "";
    e.chemin = "C:\\Windows\\Temp";
    // Lower case here, unlike the path: the plan must hand the exclusions on unchanged.
    e.exclus = {"c:\\windows\\temp\\x"};
    const PlanMenage en = construire_plan(e, true);
    EXPECT_EQ(en.nom, "Cache EN");
    EXPECT_EQ(en.note, "note fr");  // no English note: the French one
    EXPECT_EQ(en.taille, 3 * go);
    EXPECT_EQ(en.chemin, "C:\\Windows\\Temp");
    EXPECT_EQ(en.exclus, e.exclus);
    EXPECT_EQ(en.action, e.coupable.action);
    // True because of the path; Supprimer on D:\Cache would not tick it.
    EXPECT_TRUE(en.point_restauration);
    EXPECT_EQ(construire_plan(e, false).nom, "Cache");
}
