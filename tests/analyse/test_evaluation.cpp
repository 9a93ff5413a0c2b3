/*
 * Holds a catalogue of known space users against a tree of folder sizes and checks the sorted
 * statuses that come out. dossier builds the tree by hand, coupable and perso build the catalogue,
 * evaluer_coupables joins the two for one drive, and trouver picks a status by name.
 * FichierChercheSurLeDisque also needs a real file, since it looks for files and not folders.
 * CheminCouvert fills its statuses by hand and skips the evaluation.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "aide/dossier_temp.hpp"
#include "aide/lecteurs.hpp"
#include "analyse/evaluation.hpp"

using namespace tolvex;
using tolvex::test::DossierTemp;
using tolvex::test::VariableTemp;

namespace {

constexpr std::uint64_t Gio = 1ull << 30;

// A folder with its own bytes; sizes of the children are added up.
Noeud dossier(std::string nom, std::uint64_t propres, std::vector<Noeud> enfants = {}) {
    Noeud n;
    n.nom = std::move(nom);
    n.octets = propres;
    // octets covers the whole subtree, so children must be complete before their parent is built:
    // y with 3 GiB of its own and z of 1 GiB gives 4, and x with 6 of its own gives 10. The sum is
    // taken before enfants is moved from.
    for (const auto& e : enfants) n.octets += e.octets;
    n.enfants = std::move(enfants);
    // Children are put largest first; the stable sort leaves those of equal size in the order
    // given.
    std::stable_sort(n.enfants.begin(), n.enfants.end(), [](const Noeud& a, const Noeud& b) { return a.octets > b.octets; });
    return n;
}

// The default action is one that can clean, so a status over its threshold becomes ANettoyer
// unless the test passes Aucune. The threshold is in units of 1 GiB and may be a fraction.
Coupable coupable(std::string nom, std::string type, std::string chemin, double seuil, Action action = Supprimer{}) {
    Coupable c;
    c.nom = std::move(nom);
    c.type = std::move(type);
    c.chemin = std::move(chemin);
    c.seuil_go = seuil;
    c.action = std::move(action);
    return c;
}

Catalogue perso(std::vector<Coupable> liste) {
    Catalogue c;
    c.perso = std::move(liste);
    return c;
}

// Returns the first status of that name, which is enough only where a catalogue entry gives a
// single status. The reference points into etats, so the vector must outlive it.
const EtatCoupable& trouver(const std::vector<EtatCoupable>& etats, const std::string& nom) {
    for (const auto& e : etats)
        if (e.coupable.nom == nom) return e;
    // A missing name fails the test but does not stop it; the static object keeps the returned
    // reference valid for the checks that follow.
    static const EtatCoupable absent{};
    ADD_FAILURE() << "no status for " << nom;
    return absent;
}

}  // namespace

TEST(Evaluation, ImbriquesCompensesAuPlusExterieur) {
    const Noeud arbre = dossier("C:\\", 0, {dossier("x", 6 * Gio, {dossier("y", 3 * Gio, {dossier("z", Gio)})})});
    // The innermost entry comes first and B is spelled in another case, so neither list order nor
    // case may affect the nesting.
    const auto etats = evaluer_coupables(
        perso({coupable("D", "dossier", "C:\\x\\y\\z", 0), coupable("A", "dossier", "C:\\x", 0),
               coupable("B", "dossier", "C:\\X\\Y", 0)}),
        arbre, "C:");
    ASSERT_EQ(etats.size(), 3u);
    const auto& a = trouver(etats, "A");
    EXPECT_EQ(a.taille, 10 * Gio);
    // Only y is taken off, at 4 GiB: 10 - 4 = 6. z is already inside y, and taking it off as well
    // would count its 1 GiB twice.
    EXPECT_EQ(a.taille_nette, 6 * Gio);
    EXPECT_EQ(a.exclus, std::vector<std::string>{"c:\\x\\y"});
    const auto& b = trouver(etats, "B");
    EXPECT_EQ(b.chemin, "C:\\x\\y");  // spelled with the tree's names
    EXPECT_EQ(b.taille_nette, 3 * Gio);
    EXPECT_EQ(b.exclus, std::vector<std::string>{"c:\\x\\y\\z"});
    EXPECT_EQ(trouver(etats, "D").taille_nette, Gio);
    // Sorted by net size within one state.
    EXPECT_EQ(etats[0].coupable.nom, "A");
    EXPECT_EQ(etats[1].coupable.nom, "B");
    EXPECT_EQ(etats[2].coupable.nom, "D");
}

TEST(Evaluation, FaussePisteImbriqueeSortDuNet) {
    const Noeud arbre = dossier("C:\\", 0, {dossier("x", 5 * Gio, {dossier("garder", 2 * Gio)})});
    const auto etats = evaluer_coupables(
        perso({coupable("X", "dossier", "C:\\x", 1), coupable("G", "fausse-piste", "C:\\x\\garder", 0, Aucune{})}),
        arbre, "C:");
    // x holds 5 + 2 = 7 GiB. The false lead is never cleaned, yet its 2 GiB still leave the net
    // size of the folder around it.
    EXPECT_EQ(trouver(etats, "X").taille_nette, 5 * Gio);
    EXPECT_EQ(trouver(etats, "X").exclus, std::vector<std::string>{"c:\\x\\garder"});
    EXPECT_EQ(trouver(etats, "G").etat, Etat::FaussePiste);
    EXPECT_EQ(trouver(etats, "G").taille, 2 * Gio);
    // A false lead sorts after the other states, whatever its size.
    EXPECT_EQ(etats.back().coupable.nom, "G");
}

TEST(Evaluation, EtoileDonneUnEtatParDossier) {
    const Noeud arbre = dossier(
        "C:\\", 0,
        {dossier("Users", 0,
                 {dossier("ana", 0, {dossier("Temp", 3 * Gio)}), dossier("bob", 0, {dossier("Temp", Gio)}),
                  dossier("Public", 0, {dossier("temp", 2 * Gio)}), dossier("zoe", 0, {dossier("Docs", 9 * Gio)})})});
    // The star stands for one folder name. zoe has no Temp and gives no status at all, while
    // Public's temp matches despite its case and keeps the tree's spelling.
    const auto etats = evaluer_coupables(perso({coupable("T", "dossier", "C:\\Users\\*\\Temp", 2)}), arbre, "C:");
    ASSERT_EQ(etats.size(), 3u);
    EXPECT_EQ(etats[0].chemin, "C:\\Users\\ana\\Temp");
    EXPECT_EQ(etats[0].etat, Etat::ANettoyer);
    EXPECT_EQ(etats[1].chemin, "C:\\Users\\Public\\temp");
    EXPECT_EQ(etats[1].etat, Etat::ANettoyer);
    EXPECT_EQ(etats[2].chemin, "C:\\Users\\bob\\Temp");
    EXPECT_EQ(etats[2].etat, Etat::Ok);  // each match judged alone, never summed
}

TEST(Evaluation, CiblesRustJugeesChacuneSeule) {
    // Only folders named target that carry CACHEDIR.TAG count, each one a status.
    auto cible = [](std::uint64_t octets) {
        Noeud n = dossier("target", octets);
        // The 20 GiB target under faux is left without this flag; if the name alone were enough,
        // it would appear as a third status and sort first.
        n.cachedir = true;
        return n;
    };
    const Noeud arbre = dossier(
        "C:\\", 0,
        {dossier("Users", 0,
                 {dossier("ana", 0,
                          {dossier("projets", 0, {dossier("gros", 0, {cible(9 * Gio)}), dossier("petit", 0, {cible(Gio)}),
                                                  dossier("faux", 0, {dossier("target", 20 * Gio)})})})})});
    const auto etats =
        evaluer_coupables(perso({coupable("Rust", "rust-target", "C:\\Users\\ana", 8, CargoClean{})}), arbre, "C:");
    ASSERT_EQ(etats.size(), 2u);
    EXPECT_EQ(etats[0].chemin, "C:\\Users\\ana\\projets\\gros\\target");
    EXPECT_EQ(etats[0].taille, 9 * Gio);
    EXPECT_EQ(etats[0].etat, Etat::ANettoyer);
    EXPECT_EQ(etats[1].chemin, "C:\\Users\\ana\\projets\\petit\\target");
    EXPECT_EQ(etats[1].etat, Etat::Ok);  // 9 + 1 is above 8, but never summed

    const auto aucun =
        evaluer_coupables(perso({coupable("Rust", "rust-target", "C:\\Users\\bob", 8, CargoClean{})}), arbre, "C:");
    // When nothing matches, the entry still gives one status, marked Absent, so it does not vanish
    // from the list.
    ASSERT_EQ(aucun.size(), 1u);
    EXPECT_EQ(aucun[0].etat, Etat::Absent);
}

TEST(Evaluation, DeuxEcrituresDUnMemeDossier) {
    VariableTemp var("TOLVEX_TEST_CACHE", std::string("C:\\Cache"));
    const Noeud arbre = dossier("C:\\", 0, {dossier("cache", 4 * Gio)});
    const auto etats = evaluer_coupables(
        perso({coupable("Premier", "dossier", "%TOLVEX_TEST_CACHE%", 1), coupable("Second", "dossier", "C:\\CACHE", 1),
               coupable("Piste", "fausse-piste", "C:\\cache", 1, Aucune{})}),
        arbre, "C:");
    // The first entry in catalogue order takes the folder. The second, which names the same one,
    // becomes Absent with its path as written, and the false lead keeps its state but gets size 0,
    // so the 4 GiB are counted once.
    EXPECT_EQ(trouver(etats, "Premier").taille, 4 * Gio);
    EXPECT_EQ(trouver(etats, "Second").etat, Etat::Absent);
    EXPECT_EQ(trouver(etats, "Second").chemin, "C:\\CACHE");
    EXPECT_EQ(trouver(etats, "Piste").etat, Etat::FaussePiste);
    EXPECT_EQ(trouver(etats, "Piste").taille, 0u);
}

TEST(Evaluation, BornesDuSeuil) {
    struct Cas {
        double seuil;
        std::uint64_t octets;
        Action action;
        Etat attendu;
    };
    // The threshold is inclusive, but a threshold of 0 still needs at least one byte: an empty
    // folder stays Ok. With Aucune there is nothing to run, so a folder over its threshold is
    // reported as GrosInfo.
    const Cas cas[] = {
        {2, 2 * Gio, Supprimer{}, Etat::ANettoyer},
        {2, 2 * Gio, Aucune{}, Etat::GrosInfo},
        {2, 2 * Gio - 1, Supprimer{}, Etat::Ok},
        {0, 0, Supprimer{}, Etat::Ok},
        {0, 1, Supprimer{}, Etat::ANettoyer},
        {0, 1, Aucune{}, Etat::GrosInfo},
        {0.5, Gio / 2, Corbeille{}, Etat::ANettoyer},
    };
    for (const auto& c : cas) {
        const Noeud arbre = dossier("C:\\", 0, {dossier("d", c.octets)});
        const auto etats = evaluer_coupables(perso({coupable("n", "dossier", "C:\\d", c.seuil, c.action)}), arbre, "C:");
        ASSERT_EQ(etats.size(), 1u);
        EXPECT_EQ(etats[0].etat, c.attendu) << c.seuil << " GB, " << c.octets << " bytes";
    }
}

TEST(Evaluation, FiltreDuLecteur) {
    const Noeud arbre = dossier("C:\\", 0, {dossier("Temp", Gio)});
    const Catalogue cat = perso({coupable("D", "dossier", "D:\\Temp", 0), coupable("L", "dossier", "%LECTEUR%\\Temp", 0),
                                 coupable("V", "dossier", "%TOLVEX_INCONNUE%\\Temp", 0)});
    // An entry for another drive gives no status, not even Absent, and neither does one with an
    // unknown variable. %LECTEUR% becomes the drive being evaluated, so L follows the analysis to
    // D: below.
    auto etats = evaluer_coupables(cat, arbre, "C:");
    ASSERT_EQ(etats.size(), 1u);
    EXPECT_EQ(etats[0].coupable.nom, "L");
    EXPECT_EQ(etats[0].chemin, "C:\\Temp");
    etats = evaluer_coupables(cat, dossier("D:\\", 0), "D:");
    ASSERT_EQ(etats.size(), 2u);
    EXPECT_EQ(etats[0].etat, Etat::Absent);
    EXPECT_EQ(etats[1].chemin, "D:\\Temp");
}

TEST(Evaluation, FichierChercheSurLeDisque) {
    test::LecteursFixture lecteurs;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its size is read.
    std::ofstream(lecteurs.racine(0) / "memory.dmp") << std::string(1234, 'x');
    const std::string l = lecteurs.lettre(0, "C:");
    // The tree is empty, so the 1234 bytes found below can come only from the disk.
    const Noeud arbre = dossier(l + "\\", 0);
    const auto etats = evaluer_coupables(
        perso({coupable("Vidage", "fichier", l + "\\MEMORY.DMP", 0), coupable("Absent", "fichier", l + "\\nul.dmp", 0),
               coupable("Pagefile", "fausse-piste", l + "\\pagefile.sys", 0, Aucune{}),
               coupable("Racine", "fichier", l + "\\", 0)}),
        arbre, l);
    ASSERT_EQ(etats.size(), 4u);
    EXPECT_EQ(etats[0].coupable.nom, "Vidage");
    // A file keeps the catalogue's spelling, unlike a folder, which takes the tree's.
    EXPECT_EQ(etats[0].chemin, l + "\\MEMORY.DMP");
    EXPECT_EQ(etats[0].taille, 1234u);
    EXPECT_EQ(trouver(etats, "Absent").etat, Etat::Absent);
    // The root exists but is a folder, so an entry of type fichier does not find it.
    EXPECT_EQ(trouver(etats, "Racine").etat, Etat::Absent);
    EXPECT_EQ(trouver(etats, "Pagefile").etat, Etat::FaussePiste);
}

TEST(Evaluation, CheminCouvert) {
    std::vector<EtatCoupable> etats(2);
    etats[0].chemin = "C:\\Windows\\Temp";
    etats[0].etat = Etat::Ok;
    etats[1].chemin = "C:\\Absent";
    etats[1].etat = Etat::Absent;
    struct Cas {
        const char* chemin;
        bool attendu;
    };
    // A path is covered when it equals a found status or lies above or below one: C:\Windows
    // contains the Temp that was found. An Absent status covers nothing, and names must match up
    // to a backslash, so Tempo is not Temp.
    const Cas cas[] = {{"C:\\Windows", true},    {"c:\\windows\\temp", true}, {"C:\\Windows\\Temp\\x", true},
                       {"C:\\Windowsold", false}, {"C:\\Absent", false},      {"C:\\Windows\\Tempo", false}};
    for (const auto& c : cas) EXPECT_EQ(est_chemin_couvert(etats, c.chemin), c.attendu) << c.chemin;
}

TEST(Evaluation, ANettoyerDansLOrdre) {
    const Noeud arbre = dossier("C:\\", 0, {dossier("a", Gio), dossier("b", 3 * Gio), dossier("c", 2 * Gio)});
    const auto etats = evaluer_coupables(perso({coupable("a", "dossier", "C:\\a", 0), coupable("b", "dossier", "C:\\b", 0, Aucune{}),
                                                coupable("c", "dossier", "C:\\c", 0)}),
                                         arbre, "C:");
    // b is the largest but has no action, so it is left out; the other two keep their order by
    // size, 2 GiB before 1.
    const auto liste = coupables_a_nettoyer(etats);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0]->coupable.nom, "c");
    EXPECT_EQ(liste[1]->coupable.nom, "a");
    EXPECT_EQ(etats[2].coupable.nom, "b");  // GrosInfo after every ANettoyer
}
