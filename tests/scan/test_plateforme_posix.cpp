// The POSIX listing: links and mount points as reparse points, the drive
// table, unreadable folders, names that are not UTF-8.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "aide/dossier_temp.hpp"
#include "fixture.hpp"
#include "scan/listage.hpp"
#include "scan/scanner.hpp"

using namespace tolvex;
using namespace tolvex::essai;

namespace {

// Root reads through any permission; without CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH it is held to the mode bits like anyone. Capabilities
// belong to one thread, so the walk must then stay on this thread.
class SansContournement {
public:
    // Clears the two capabilities in the effective set only. They stay in the permitted set, and
    // that is what lets the destructor raise them again. If a call fails, actif_ stays false and
    // nothing is restored.
    SansContournement() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &entete_, avant_) != 0) return;
        __user_cap_data_struct apres[2];
        std::memcpy(apres, avant_, sizeof apres);
        // Capabilities are spread over two 32-bit words. These two have the numbers 1 and 2, so
        // both bits are in the first word and the second stays as it was.
        apres[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        actif_ = ::syscall(SYS_capset, &entete_, apres) == 0;
    }
    ~SansContournement() {
        if (actif_) ::syscall(SYS_capset, &entete_, avant_);
    }
    // True when the mode bits should bind this thread: it is not root, or it is root and gave the
    // capabilities up.
    bool limite() const { return ::geteuid() != 0 || actif_; }

private:
    // A pid of 0 means the calling thread.
    __user_cap_header_struct entete_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct avant_[2]{};
    bool actif_ = false;
};

}  // namespace

TEST(ListagePosix, LiensCommePointsDAnalyse) {
    Fixture f;
    f.fichier("docs/x", 10);
    fs::create_directory_symlink("docs", f.natif() / "lien_dossier");
    fs::create_symlink("docs/x", f.natif() / "lien_fichier");      // 6 bytes of target
    fs::create_symlink("nulle/part", f.natif() / "pendant");       // 10 bytes
    Progression p;
    const Analyse a = scanner_lecteur(f.chemin(), p);
    // Only docs becomes a child, as lien_dossier gets no node at all.
    ASSERT_EQ(a.arbre.enfants.size(), 1u);
    EXPECT_EQ(a.arbre.enfants[0].nom, "docs");
    EXPECT_EQ(a.arbre.dossiers, 1u);
    // Links to files count as files of their own size; the folder link is
    // neither entered nor counted.
    EXPECT_EQ(a.arbre.fichiers, 3u);
    EXPECT_EQ(a.arbre.octets, 10u + 6u + 10u);
}

TEST(ListagePosix, PointDeMontageLaisse) {
    Fixture f;
    f.fichier("a", 1);
    const fs::path monte = f.dossier("monte");
    if (::mount("tmpfs", monte.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Declared after f and so destroyed first: the mount is gone before the Fixture removes the
    // tree, which could not be done with a mount point still in it. It also runs when an ASSERT
    // leaves the test early.
    struct Demontage {
        std::string chemin;
        ~Demontage() { ::umount2(chemin.c_str(), MNT_DETACH); }
    } demontage{monte.string()};
    // Created after the mount, so these files lie on the tmpfs and not in the folder beneath it.
    f.fichier("monte/dedans", 1000);
    f.fichier("monte/sous/aussi", 1000);

    Progression p;
    const Analyse a = scanner_lecteur(f.chemin(), p);
    // The mount point is not entered and not counted as a folder either; only the file a is left.
    EXPECT_TRUE(a.arbre.enfants.empty());
    EXPECT_EQ(a.arbre.dossiers, 0u);
    EXPECT_EQ(a.arbre.fichiers, 1u);
    EXPECT_EQ(a.arbre.octets, 1u);

    // Given as the root itself, the mounted folder is walked.
    const Analyse b = scanner_lecteur(f.chemin() + "\\monte", p);
    EXPECT_EQ(b.arbre.fichiers, 2u);
    EXPECT_EQ(b.arbre.dossiers, 1u);
}

TEST(ListagePosix, MontageLieLaisse) {
    // A bind mount of a folder of the same file system keeps the device
    // number: only the mount ID tells it apart.
    Fixture f;
    f.fichier("a", 1);
    f.fichier("ailleurs/dedans", 1000);
    f.fichier("ailleurs/sous/aussi", 1000);
    const fs::path monte = f.dossier("monte");
    const fs::path ailleurs = f.natif() / "ailleurs";
    if (::mount(ailleurs.c_str(), monte.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
    struct Demontage {
        std::string chemin;
        ~Demontage() { ::umount2(chemin.c_str(), MNT_DETACH); }
    } demontage{monte.string()};
    struct stat m, racine;
    ASSERT_EQ(::stat(monte.c_str(), &m), 0);
    ASSERT_EQ(::stat(f.natif().c_str(), &racine), 0);
    // Checks the premise of the test: with equal device numbers, a walker comparing only those
    // would go in.
    EXPECT_EQ(m.st_dev, racine.st_dev);

    Progression p;
    const Analyse a = scanner_lecteur(f.chemin(), p);
    ASSERT_EQ(a.arbre.enfants.size(), 1u);
    EXPECT_EQ(a.arbre.enfants[0].nom, "ailleurs");
    EXPECT_EQ(a.arbre.dossiers, 2u);
    EXPECT_EQ(a.arbre.fichiers, 3u);
    // 1 + 1000 + 1000, each file counted once. Entering monte would show the same two files again
    // and give 4001.
    EXPECT_EQ(a.arbre.octets, 2001u);
}

TEST(ListagePosix, RacineQuiEstUnLien) {
    Fixture f;
    f.fichier("vrai/a", 4);
    f.fichier("vrai/b/c", 5);
    fs::create_directory_symlink("vrai", f.natif() / "entree");
    Progression p;
    const std::string racine = f.chemin() + "\\entree";
    const Analyse a = scanner_lecteur(racine, p);
    // The root keeps the path it was given, not that of the link's target. A link is followed here
    // because it is the starting point, while one met during a walk is not.
    EXPECT_EQ(a.arbre.nom, racine);
    EXPECT_FALSE(a.arbre.illisible);
    EXPECT_EQ(a.arbre.octets, 9u);
    EXPECT_EQ(a.arbre.fichiers, 2u);
    EXPECT_EQ(a.arbre.dossiers, 1u);
}

TEST(ListagePosix, RacineDeLecteur) {
    Fixture f;
    // One byte above the threshold, so this file comes before gros.bin, which sits exactly on it,
    // in the list checked below.
    f.fichier("pagefile.sys", taille_gros_fichier + 1);
    f.fichier("Windows/gros.bin", taille_gros_fichier);
    test::VariableTemp lecteurs("TOLVEX_LECTEURS", "C:=" + f.natif().string());
    EXPECT_EQ(natif_a_lister("C:\\"), f.natif().string());
    // The root directory already ends in a slash and must not get a second one.
    EXPECT_EQ(natif_enfant("/", "usr"), "/usr");
    EXPECT_EQ(natif_enfant("/tmp", "x"), "/tmp/x");

    Progression p;
    const Analyse a = scanner_lecteur("C:\\", p);
    EXPECT_EQ(a.arbre.nom, "C:\\");
    ASSERT_EQ(a.arbre.enfants.size(), 1u);
    EXPECT_EQ(a.arbre.enfants[0].nom, "Windows");
    EXPECT_EQ(a.gros_fichiers, (std::vector<GrosFichier>{{"C:\\pagefile.sys", taille_gros_fichier + 1},
                                                         {"C:\\Windows\\gros.bin", taille_gros_fichier}}));
}

TEST(ListagePosix, DossiersIllisibles) {
    Fixture f;
    f.fichier("ouvert/a", 5);
    f.fichier("ferme/b", 7);
    f.fichier("ferme/sous/c", 7);
    f.fichier("sans_recherche/d", taille_gros_fichier);  // listable, but no entry can be stat'ed
    // Closed only now, since the files inside could not be created afterwards.
    fs::permissions(f.natif() / "ferme", fs::perms::none);
    fs::permissions(f.natif() / "sans_recherche", fs::perms::owner_read);

    // Declared after f, so the capabilities are back before the Fixture cleans up. It also has to
    // come before the walk, which would otherwise read everything as root.
    SansContournement limite;
    if (!limite.limite()) GTEST_SKIP() << "running as root and cannot give up CAP_DAC_OVERRIDE";
    // Tries a real open, because limite() looks only at the user and at its own capset call: a
    // process that is not root may still hold the capabilities.
    const int essai = ::open((f.natif() / "ferme").c_str(), O_RDONLY | O_DIRECTORY);
    if (essai >= 0) {
        ::close(essai);
        GTEST_SKIP() << "mode 000 does not stop this process from reading a folder";
    }

    Progression p;
    // Starts at 1 to show that the walk adds to the counter: 1 + ferme + sans_recherche gives the
    // 3 expected below.
    p.illisibles = 1;
    Analyse a;
    // An arena with one slot, kept for the calling thread, so that no worker thread still holding
    // the capabilities can take part in the walk.
    tbb::task_arena ce_fil(1, 1);
    ce_fil.execute([&] { a = scanner_lecteur(f.chemin(), p); });

    const Noeud& r = a.arbre;
    // ouvert, ferme and sans_recherche. The folder ferme/sous cannot be seen and so is not
    // counted.
    EXPECT_EQ(r.dossiers, 3u);
    EXPECT_EQ(r.fichiers, 1u);
    EXPECT_EQ(r.octets, 5u);
    EXPECT_FALSE(r.illisible);
    for (const char* nom : {"ferme", "sans_recherche"}) {
        const Noeud* n = enfant(r, nom);
        ASSERT_NE(n, nullptr) << nom;
        // The whole node is compared: no children, zero sums, and only the last flag, illisible,
        // set.
        EXPECT_EQ(*n, (Noeud{nom, {}, 0, 0, 0, false, true})) << nom;
    }
    EXPECT_EQ(a.illisibles, 3u);
    EXPECT_EQ(p.fichiers.load(), 1u);
    EXPECT_EQ(p.octets.load(), 5u);
    // The file d is large enough for this list, but its size cannot be read.
    EXPECT_TRUE(a.gros_fichiers.empty());
}

TEST(ListagePosix, NomsQuiNeSontPasUtf8) {
    Fixture f;
    // The bytes FF and FE occur nowhere in valid UTF-8.
    const std::string dossier = "\xff\xfe";
    f.fichier(dossier + "/\xfa", 9);
    f.fichier(dossier + "/g\xff", taille_gros_fichier);
    Progression p;
    const Analyse a = scanner_lecteur(f.chemin(), p);
    ASSERT_EQ(a.arbre.enfants.size(), 1u);
    const Noeud& n = a.arbre.enfants[0];
    // Shown with replacement characters, still walked through its real name.
    EXPECT_EQ(n.nom, "\uFFFD\uFFFD");
    EXPECT_FALSE(n.illisible);
    EXPECT_EQ(n.fichiers, 2u);
    EXPECT_EQ(n.octets, 9 + taille_gros_fichier);
    ASSERT_EQ(a.gros_fichiers.size(), 1u);
    // Each bad byte becomes one replacement character while the good ones stay, so g\xff reads as
    // g and one such character.
    EXPECT_EQ(a.gros_fichiers[0].chemin, f.chemin() + "\\\uFFFD\uFFFD\\g\uFFFD");
}
