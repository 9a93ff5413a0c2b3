/*
 * Checks the functions behind the explorer tab: finding the folder to show, its breadcrumb, its
 * subfolder rows, its large files and its texts. The TEST_F cases use a fixture that creates real
 * files and walks them with scanner_lecteur; the TEST cases use trees and lists built by hand. The
 * usual path goes from a stored root through noeud_montre to a node, then through chemin_affiche
 * to the path that fil_ariane and lignes_sous_dossiers build on. Large files come from a separate
 * list of the analysis, filtered by path prefix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "aide/lecteurs.hpp"
#include "scan/scanner.hpp"
#include "ui/vue_explorer.hpp"

using namespace tolvex;

namespace {

constexpr std::uint64_t gio = std::uint64_t{1} << 30;
constexpr std::uint64_t mio = std::uint64_t{1} << 20;
const std::string nbsp = "\u00A0";
// U+202F groups digits in French, while U+00A0 stands before the unit. They look alike on screen,
// so expected strings name the one they mean.
const std::string fine = "\u202F";

// A fixture drive walked for real: sizes come from sparse files.
class ExplorateurDisque : public ::testing::Test {
protected:
    // The files have to exist before the walk, because the tests read sizes and counts from its
    // result.
    void SetUp() override {
        const std::filesystem::path r = lecteurs_.racine(0);
        // The sizes are picked around the limits: five files exceed 256 MiB and notes.txt does
        // not; Jeux has exactly 1 GiB and Films one byte less. Users totals 700 MiB and 10 bytes,
        // and Users2 shares its prefix.
        fichier(r / "Users" / "Compte" / "Docs" / "setup.iso", 300 * mio);
        fichier(r / "Users" / "Compte" / "notes.txt", 10);
        fichier(r / "Users" / "Public" / "musique.flac", 400 * mio);
        fichier(r / "Users2" / "x.iso", 500 * mio);
        fichier(r / "Jeux" / "jeu.bin", gio);
        fichier(r / "Films" / "film.mkv", gio - 1);
        // The letter obtained need not be C:, so expected paths are built from lecteur_ rather
        // than written out.
        lecteur_ = lecteurs_.lettre(0, "C:");
        Progression p;
        analyse_ = scanner_lecteur(lecteur_ + "\\", p);
    }

    // Creates the parents, then a one-byte file, then stretches it to its size without writing the
    // contents. The temporary stream is closed at the end of its own statement, so the file is
    // complete on disk before resize_file, which needs an existing file.
    static void fichier(const std::filesystem::path& chemin, std::uint64_t taille) {
        std::filesystem::create_directories(chemin.parent_path());
        std::ofstream(chemin).put('x');
        std::filesystem::resize_file(chemin, taille);
    }

    // Returns a reference into the vector passed in, so that vector has to be a named variable
    // that outlives the use. A missing name records a failure and yields the first row, which lets
    // the test go on but requires a non-empty list.
    const LigneSousDossier& ligne(const std::vector<LigneSousDossier>& lignes, std::string_view nom) const {
        for (const LigneSousDossier& l : lignes)
            if (l.nom == nom) return l;
        ADD_FAILURE() << "no row " << nom;
        return lignes.front();
    }

    // GoogleTest makes a new fixture object for each test, so the files are created and walked
    // again each time.
    test::LecteursFixture lecteurs_;
    std::string lecteur_;
    Analyse analyse_;
};

EtatCoupable etat(std::string chemin, Etat e = Etat::Ok) {
    EtatCoupable s;
    s.coupable.nom = "x";
    s.chemin = std::move(chemin);
    s.etat = e;
    return s;
}

// The byte and file counts are free values, not totals of children, which lets a test set them
// apart from the tree.
Noeud dossier(std::string nom, std::uint64_t octets, std::uint64_t fichiers = 1) {
    Noeud n;
    n.nom = std::move(nom);
    n.octets = octets;
    n.fichiers = fichiers;
    return n;
}

}  // namespace

TEST_F(ExplorateurDisque, RacineDuLecteurEtRacinesQuiNeDesignentRien) {
    const Noeud& arbre = analyse_.arbre;
    // Picks a letter other than the walked one, so that the root on that drive cannot match the
    // tree.
    const std::string autre = lecteur_ == "C:" ? "D:" : "C:";
    for (const std::string& racine :
         {lecteur_ + "\\", lecteur_, std::string(), autre + "\\Users", lecteur_ + "\\Disparu", lecteur_ + "\\Users2x"}) {
        // The six roots are the drive with and without its backslash, an empty text, another
        // drive, a missing folder, and a name that merely starts like Users2. They all fall back
        // on the drive's node.
        const Noeud& montre = noeud_montre(arbre, racine);
        // Compares addresses: the result is the tree's own node, not a copy, so it is valid for as
        // long as the tree is.
        EXPECT_EQ(&montre, &arbre) << racine;
        EXPECT_EQ(chemin_affiche(arbre, montre, racine, lecteur_), lecteur_ + "\\") << racine;
    }
    const std::string chemin = lecteur_ + "\\";
    // The label drops the backslash but the path keeps it: "C:" alone would mean the current
    // folder of that drive on Windows.
    EXPECT_EQ(fil_ariane(chemin), (std::vector<MorceauFil>{{lecteur_, lecteur_ + "\\"}}));
    const auto lignes = lignes_sous_dossiers(arbre, chemin, {}, false);
    ASSERT_EQ(lignes.size(), 5u);  // and the fixture's small folder a
    // Largest first, each path straight after the drive's backslash.
    EXPECT_EQ(lignes[0].chemin, lecteur_ + "\\Jeux");
    EXPECT_EQ(lignes[1].chemin, lecteur_ + "\\Films");
    EXPECT_EQ(lignes[2].chemin, lecteur_ + "\\Users");
    EXPECT_EQ(lignes[3].chemin, lecteur_ + "\\Users2");
}

TEST_F(ExplorateurDisque, DossierEcritAutrementQueDansLArbre) {
    // Lower case and a trailing backslash, while the tree holds Users: the search has to ignore
    // both differences.
    const std::string racine = lecteurs_.lettre(0, "c:") + "\\users\\";
    const Noeud& montre = noeud_montre(analyse_.arbre, racine);
    ASSERT_EQ(montre.nom, "Users");
    const std::string chemin = chemin_affiche(analyse_.arbre, montre, racine, lecteur_);
    EXPECT_EQ(chemin, racine);  // as stored, trailing backslash kept

    const std::string c = lecteurs_.lettre(0, "c:");
    const std::vector<MorceauFil> fil = fil_ariane(chemin);
    // The last piece leads to the folder shown, rebuilt without the trailing backslash.
    EXPECT_EQ(fil, (std::vector<MorceauFil>{{c, c + "\\"}, {"users", c + "\\users"}}));

    const auto lignes = lignes_sous_dossiers(montre, chemin, {}, false);
    ASSERT_EQ(lignes.size(), 2u);
    // The parent part keeps the stored spelling, users, while the child's name comes from the
    // tree, Public. Its 400 MiB put it ahead of Compte with 300.
    EXPECT_EQ(lignes[0].chemin, c + "\\users\\Public");
    EXPECT_EQ(lignes[1].chemin, c + "\\users\\Compte");
    EXPECT_EQ(lignes[0].nom, "Public");
    // Compte holds Docs: it can be entered; Public holds only a file.
    EXPECT_TRUE(lignes[1].entrer);
    EXPECT_FALSE(lignes[0].entrer);
    // Counts the files at every depth: notes.txt in Compte itself and setup.iso in Docs.
    EXPECT_EQ(lignes[1].fichiers, "2 fichiers");
    // The three leading spaces belong to the text. 700 MiB is 0.68 GiB, shown as 0,7.
    EXPECT_EQ(resume_dossier(montre, false), "   0,7" + nbsp + "Go · 3 fichiers");
    EXPECT_EQ(resume_dossier(montre, true), "   0.7" + nbsp + "GB · 3 files");
}

TEST_F(ExplorateurDisque, AjoutDesUnGioSaufDossierConnu) {
    const std::string chemin = lecteur_ + "\\";
    const auto sans_etat = lignes_sous_dossiers(analyse_.arbre, chemin, {}, false);
    // Exactly 1 GiB is enough for the offer to add: the limit is included.
    EXPECT_EQ(ligne(sans_etat, "Jeux").action, ActionSousDossier::Ajouter);
    EXPECT_EQ(ligne(sans_etat, "Jeux").octets, gio);
    EXPECT_EQ(ligne(sans_etat, "Films").action, ActionSousDossier::Aucune);  // one byte short
    EXPECT_EQ(ligne(sans_etat, "Users").action, ActionSousDossier::Aucune);

    // Equal to (another case), inside, containing: known whatever the size.
    const std::string c = lecteurs_.lettre(0, "c:");
    // Films and Users are under 1 GiB and still become known, so a matching status overrides the
    // size rule. The folder under Films was not created on the drive, which shows that the path
    // text decides.
    const std::vector<EtatCoupable> etats{etat(c + "\\JEUX"), etat(lecteur_ + "\\Films\\Sous\\Dossier", Etat::GrosInfo),
                                          etat(lecteur_ + "\\Users\\Compte", Etat::ANettoyer)};
    const auto lignes = lignes_sous_dossiers(analyse_.arbre, chemin, etats, false);
    EXPECT_EQ(ligne(lignes, "Jeux").action, ActionSousDossier::Connu);
    EXPECT_EQ(ligne(lignes, "Films").action, ActionSousDossier::Connu);
    EXPECT_EQ(ligne(lignes, "Users").action, ActionSousDossier::Connu);
    // Users2 is not inside Users.
    EXPECT_EQ(ligne(lignes, "Users2").action, ActionSousDossier::Aucune);
    // An absent status covers nothing.
    const auto absent = lignes_sous_dossiers(analyse_.arbre, chemin, std::vector<EtatCoupable>{etat(lecteur_ + "\\Jeux", Etat::Absent)}, false);
    EXPECT_EQ(ligne(absent, "Jeux").action, ActionSousDossier::Ajouter);

    const TextesExplorateur fr = textes_explorateur(false), en = textes_explorateur(true);
    EXPECT_EQ(fr.connu, "connu");
    EXPECT_EQ(fr.ajouter, "Ajouter au catalogue");
    EXPECT_EQ(en.connu, "known");
    EXPECT_EQ(en.ajouter, "Add to catalog");
}

TEST_F(ExplorateurDisque, GrosFichiersSousLeDossierMontre) {
    // The walker lists files of 256 MiB and more, largest first.
    const std::string c = lecteurs_.lettre(0, "c:");
    // The folder is asked for in another case, yet the rows keep the paths as the walk spelled
    // them.
    const auto sous_users = lignes_gros_fichiers(analyse_.gros_fichiers, c + "\\USERS", false);
    // notes.txt is under Users too, but its 10 bytes keep it off the walker's list.
    ASSERT_EQ(sous_users.size(), 2u);
    EXPECT_EQ(sous_users[0].chemin, lecteur_ + "\\Users\\Public\\musique.flac");
    EXPECT_EQ(sous_users[0].taille, "0,4" + nbsp + "Go");
    EXPECT_EQ(sous_users[1].chemin, lecteur_ + "\\Users\\Compte\\Docs\\setup.iso");

    // With a trailing backslash too; the sibling Users2 sharing the prefix stays out.
    EXPECT_EQ(lignes_gros_fichiers(analyse_.gros_fichiers, lecteur_ + "\\Users\\", true),
              (std::vector<LigneGrosFichier>{{lecteur_ + "\\Users\\Public\\musique.flac", "0.4" + nbsp + "GB"},
                                             {lecteur_ + "\\Users\\Compte\\Docs\\setup.iso", "0.3" + nbsp + "GB"}}));
    const auto racine = lignes_gros_fichiers(analyse_.gros_fichiers, lecteur_ + "\\", false);
    // The five files over 256 MiB; the two nearly equal ones, Jeux and Films, differ by a single
    // byte.
    ASSERT_EQ(racine.size(), 5u);
    EXPECT_EQ(racine[0].chemin, lecteur_ + "\\Jeux\\jeu.bin");
    EXPECT_EQ(racine[0].taille, "1,0" + nbsp + "Go");
}

TEST(VueExplorateur, PrefixeDesGrosFichiers) {
    // The final backslash is already there and is not doubled; the next case has none and gets
    // one. It is what separates Users from Users2.
    EXPECT_EQ(prefixe_gros_fichiers("C:\\"), "c:\\");
    EXPECT_EQ(prefixe_gros_fichiers("C:\\Users"), "c:\\users\\");
    // Full Unicode lower-casing, not ASCII only.
    EXPECT_EQ(prefixe_gros_fichiers("C:\\ÉTÉ\\ΣΟΦΊΑ\\"), "c:\\été\\σοφία\\");
    const std::vector<GrosFichier> gros{{"C:\\été\\a.iso", 900 * mio}, {"C:\\ÉTÉ2\\b.iso", 800 * mio}};
    // The prefix becomes c:\été\, which the first path matches once lower-cased. The second has a
    // 2 where the backslash should be and is left out. The row keeps the original spelling.
    EXPECT_EQ(lignes_gros_fichiers(gros, "C:\\ÉTÉ", false),
              (std::vector<LigneGrosFichier>{{"C:\\été\\a.iso", "0,9" + nbsp + "Go"}}));
}

TEST(VueExplorateur, QuinzeGrosFichiersAuPlus) {
    std::vector<GrosFichier> gros;
    // Sizes fall from 4000 to 2100 MiB, so the list is already in order, as the walker gives it.
    // The first fifteen, f0 to f14, have to remain.
    for (int i = 0; i < 20; ++i) gros.push_back({"C:\\D\\f" + std::to_string(i), (40 - i) * 100 * mio});
    const auto lignes = lignes_gros_fichiers(gros, "C:\\D", false);
    ASSERT_EQ(lignes.size(), max_gros_fichiers);
    EXPECT_EQ(lignes.front().chemin, "C:\\D\\f0");
    EXPECT_EQ(lignes.back().chemin, "C:\\D\\f14");
}

TEST(VueExplorateur, TroisCentsPlusGrosSousDossiers) {
    // The parent has 0 bytes on purpose: a bar measured against it instead of the largest child
    // would divide by zero.
    Noeud d = dossier("C:\\", 0);
    for (int i = 0; i < 450; ++i) d.enfants.push_back(dossier("d" + std::to_string(i), std::uint64_t(450 - i) * mio));
    const auto lignes = lignes_sous_dossiers(d, "C:\\", {}, false);
    // The 450 children are cut to the 300 largest, d0 to d299, whose sizes go from 450 down to 151
    // MiB.
    ASSERT_EQ(lignes.size(), 300u);
    EXPECT_EQ(lignes.front().nom, "d0");
    EXPECT_EQ(lignes.back().nom, "d299");
    // Bars against the largest: 450 MiB is the full 140 points.
    EXPECT_EQ(lignes.front().barre, largeur_barre_dossier);
    // Row 225 has 450 - 225 = 225 MiB, half of the largest, hence half of 140 points.
    EXPECT_FLOAT_EQ(lignes[225].barre, 70.0f);
}

TEST(VueExplorateur, BarresVidesQuandLePlusGrosEstVide) {
    Noeud d = dossier("C:\\", 0);
    // Both sizes are 0, so a plain ratio to the largest would be 0 / 0, which is NaN in floating
    // point.
    d.enfants = {dossier("a", 0, 0), dossier("b", 0, 0)};
    for (const LigneSousDossier& l : lignes_sous_dossiers(d, "C:\\", {}, false)) {
        EXPECT_EQ(l.barre, 0.0f);
        EXPECT_FALSE(std::isnan(l.barre));
        EXPECT_EQ(l.taille, "0" + nbsp + "Mo");
    }
    EXPECT_TRUE(lignes_sous_dossiers(dossier("C:\\", 0), "C:\\", {}, false).empty());
    EXPECT_EQ(textes_explorateur(false).aucun_sous_dossier, "Aucun sous-dossier.");
    EXPECT_EQ(textes_explorateur(true).aucun_sous_dossier, "No subfolders.");
}

TEST(VueExplorateur, SousDossierIllisible) {
    Noeud d = dossier("C:\\", 5 * gio, 1234567);
    Noeud illisible = dossier("System Volume Information", 0, 0);
    illisible.illisible = true;
    d.enfants = {dossier("Windows", 5 * gio, 1234567), illisible};
    const auto fr = lignes_sous_dossiers(d, "C:\\", {}, false);
    // The mark is added to the displayed name alone: the path below has to remain the folder's
    // real one.
    EXPECT_EQ(fr[1].nom, "System Volume Information (illisible)");
    EXPECT_EQ(fr[1].chemin, "C:\\System Volume Information");
    EXPECT_FALSE(fr[1].entrer);
    EXPECT_EQ(fr[1].fichiers, "0 fichiers");
    EXPECT_EQ(fr[1].action, ActionSousDossier::Aucune);
    // A seven-digit count shows the grouping twice: narrow no-break spaces in French, commas in
    // English.
    EXPECT_EQ(fr[0].fichiers, "1" + fine + "234" + fine + "567 fichiers");
    const auto en = lignes_sous_dossiers(d, "C:\\", {}, true);
    EXPECT_EQ(en[1].nom, "System Volume Information (unreadable)");
    EXPECT_EQ(en[0].fichiers, "1,234,567 files");
    EXPECT_EQ(resume_dossier(d, false), "   5,0" + nbsp + "Go · 1" + fine + "234" + fine + "567 fichiers");
}

TEST(VueExplorateur, FilDAriane) {
    struct Cas {
        std::string chemin;
        std::vector<MorceauFil> fil;
    };
    // Each case pairs a path with its pieces. A piece leads to the path up to and including
    // itself, and the drive's piece ends in a backslash even when the input, D:, has none.
    const Cas cas[] = {
        {"C:\\", {{"C:", "C:\\"}}},
        {"C:\\Users\\Compte", {{"C:", "C:\\"}, {"Users", "C:\\Users"}, {"Compte", "C:\\Users\\Compte"}}},
        // Empty pieces dropped, no doubled backslash.
        {"C:\\\\Users\\\\Compte\\", {{"C:", "C:\\"}, {"Users", "C:\\Users"}, {"Compte", "C:\\Users\\Compte"}}},
        {"D:", {{"D:", "D:\\"}}},
    };
    for (const Cas& c : cas) EXPECT_EQ(fil_ariane(c.chemin), c.fil) << c.chemin;
}

TEST(VueExplorateur, TextesDeLOnglet) {
    const TextesExplorateur fr = textes_explorateur(false), en = textes_explorateur(true);
    // The titles state the 256 MiB limit of the walker's list, so the two have to change together.
    EXPECT_EQ(fr.titre_gros_fichiers, "Gros fichiers (256 Mo et plus)");
    EXPECT_EQ(en.titre_gros_fichiers, "Large files (256 MB and more)");
    EXPECT_EQ(fr.ouvrir, "Ouvrir ce dossier dans l'Explorateur Windows");
    EXPECT_EQ(en.ouvrir, "Open this folder in Windows Explorer");
}
