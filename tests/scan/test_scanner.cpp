/*
 * Builds small trees on disk through Fixture, walks them with scanner_lecteur or
 * parcourir_dossier, and compares the result with sums, orders and paths worked out in the test. A
 * Progression goes into each walk and carries its counters out and the stop flag in, so tests
 * preset it before the call and read it after. ordre_enfants and ordre_gros_fichiers are checked
 * on single pairs, then used to sort the lists expected from whole walks, so those later tests
 * rest on the pair test. The last tests cover the stack of the pool's threads and the characters
 * gathered from names.
 */
#include <gtest/gtest.h>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commun/chemin.hpp"
#include "commun/date.hpp"
#include "fixture.hpp"
#include "scan/scanner.hpp"

using namespace tolvex;
using namespace tolvex::essai;

namespace {

// Takes the direct children only, in their stored order, so comparing the result checks the sort
// as well as the content.
std::vector<std::string> noms(const Noeud& n) {
    std::vector<std::string> s;
    for (const Noeud& e : n.enfants) s.push_back(e.nom);
    return s;
}

}  // namespace

TEST(Scanner, SommesOrdreEtGrosFichiers) {
    Fixture f;
    f.fichier("a.txt", 100);
    f.fichier("presque.bin", taille_gros_fichier - 1);
    f.fichier("pagefile.sys", taille_gros_fichier + 10);
    f.dossier("vide");
    f.fichier("Windows/gros.bin", taille_gros_fichier);
    f.fichier("Windows/System32/k.dll", 7);
    f.fichier("docs/x", 10);
    f.fichier("docs/y", 20);
    f.fichier("docs/sous/z", 5);

    // Presets that differ from zero show that the walk adds: 5 becomes 5 + 8 files, and 1 becomes
    // 1 + total bytes.
    Progression p;
    p.fichiers = 5;  // added to, never reset
    p.octets = 1;
    const std::string racine = f.chemin();
    const DateLocale avant = maintenant();
    // The duration is measured with the steady clock, which cannot jump when the system's time is
    // set; the two calls to maintenant bracket the date separately.
    const auto debut = std::chrono::steady_clock::now();
    const Analyse a = scanner_lecteur(racine, p);
    const auto ecoule = std::chrono::steady_clock::now() - debut;
    const DateLocale apres = maintenant();

    // The closing 35 is docs alone: 10 + 20 for x and y, and 5 for sous/z.
    const std::uint64_t total = 100 + (taille_gros_fichier - 1) + (taille_gros_fichier + 10) +
                                taille_gros_fichier + 7 + 35;
    const Noeud& r = a.arbre;
    EXPECT_EQ(r.nom, racine);
    EXPECT_EQ(r.octets, total);
    EXPECT_EQ(r.fichiers, 8u);
    // Windows, System32, docs, sous and vide: a folder counts those below it at any depth, but not
    // itself.
    EXPECT_EQ(r.dossiers, 5u);
    EXPECT_FALSE(r.illisible);
    EXPECT_FALSE(r.cachedir);
    // Children are folders only: pagefile.sys adds to the root's bytes but gets no node. The order
    // is by size, with vide last at 0.
    EXPECT_EQ(noms(r), (std::vector<std::string>{"Windows", "docs", "vide"}));
    EXPECT_TRUE(invariants_tenus(r));

    const Noeud* vide = enfant(r, "vide");
    ASSERT_NE(vide, nullptr);
    EXPECT_EQ(*vide, (Noeud{"vide", {}, 0, 0, 0, false, false}));
    const Noeud* docs = enfant(r, "docs");
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->octets, 35u);
    EXPECT_EQ(docs->fichiers, 3u);
    EXPECT_EQ(docs->dossiers, 1u);
    EXPECT_EQ(noms(*docs), (std::vector<std::string>{"sous"}));

    // 256 MiB exactly is big, one byte less is not; largest first; one
    // backslash between folder and name.
    EXPECT_EQ(a.gros_fichiers, (std::vector<GrosFichier>{
                                   {joindre_chemin(racine, "pagefile.sys"), taille_gros_fichier + 10},
                                   {racine + "\\Windows\\gros.bin", taille_gros_fichier},
                               }));

    EXPECT_EQ(p.fichiers.load(), 5u + 8u);
    EXPECT_EQ(p.octets.load(), 1u + total);
    EXPECT_EQ(p.illisibles.load(), 0u);
    EXPECT_EQ(a.illisibles, 0u);
    // The walk's own time lies inside the time around the call, and its date
    // is the end of the walk with the local offset of that moment.
    EXPECT_GT(a.duree.count(), 0);
    EXPECT_LE(a.duree, ecoule);
    // Compares seconds first, then nanoseconds, and leaves the offset out: it changes how a date
    // is shown, not the instant.
    const auto instant = [](const DateLocale& d) { return std::pair(d.secondes, d.nanos); };
    EXPECT_LE(instant(avant), instant(a.date));
    EXPECT_LE(instant(a.date), instant(apres));
    // The offset is looked up for the second stored in the date, not for now, so the check holds
    // even if the clocks change between the two.
    EXPECT_EQ(a.date.decalage, decalage_local(a.date.secondes));
}

TEST(Scanner, ParcourirDossierDonneLeNomDemande) {
    Fixture f;
    f.fichier("Temp/a", 3);
    f.fichier("Temp/b/c", taille_gros_fichier);
    Progression p;
    ListeGros gros;
    // The path to walk and the name to give the node are separate arguments: the node is called
    // "Temp", while big files still get their full path.
    const std::string chemin = joindre_chemin(f.chemin(), "Temp");
    const Noeud n = parcourir_dossier(chemin, "Temp", p, gros);
    EXPECT_EQ(n.nom, "Temp");
    EXPECT_EQ(n.octets, 3 + taille_gros_fichier);
    EXPECT_EQ(n.fichiers, 2u);
    EXPECT_EQ(n.dossiers, 1u);
    ASSERT_EQ(gros.fichiers.size(), 1u);
    EXPECT_EQ(gros.fichiers[0].chemin, chemin + "\\b\\c");
}

TEST(Scanner, MarqueCachedir) {
    struct Cas {
        const char* nom;
        bool dossier;
        bool marque;
    };
    // The whole name must match, in any ASCII case, and belong to a file: a folder called
    // CACHEDIR.TAG marks nothing. The files hold one byte, so the mark does not depend on a
    // signature inside.
    const Cas cas[] = {
        {"CACHEDIR.TAG", false, true},      {"cachedir.tag", false, true},
        {"CacheDir.tAG", false, true},      {"CACHEDIR.TAG", true, false},
        {"CACHEDIR.TAG.bak", false, false}, {"xCACHEDIR.TAG", false, false},
        {"CACHEDIR.TA", false, false},      {"CACHEDIR_TAG", false, false},
    };
    Fixture f;
    // Each case gets a folder of its own, c0 to c7: names that differ only by case would be one
    // file on a disk that ignores case.
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        const std::string rel = "c" + std::to_string(i) + "/" + cas[i].nom;
        if (cas[i].dossier)
            f.dossier(rel);
        else
            f.fichier(rel, 1);
    }
    Progression p;
    const Analyse a = scanner_lecteur(f.chemin(), p);
    // The mark stays on the folder that directly holds the tag and does not climb to the root.
    EXPECT_FALSE(a.arbre.cachedir);
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        const Noeud* n = enfant(a.arbre, "c" + std::to_string(i));
        ASSERT_NE(n, nullptr) << i;
        EXPECT_EQ(n->cachedir, cas[i].marque) << cas[i].nom << (cas[i].dossier ? " (folder)" : "");
    }
}

TEST(Scanner, OrdreDesTaillesEgales) {
    struct Cas {
        const char* avant;
        const char* apres;
    };
    // ASCII case folded first, then byte for byte; a prefix first.
    const Cas cas[] = {{"alpha", "Beta"}, {"a", "B"}, {"B", "b"}, {"ab", "abc"},
                       {"Ab", "abc"},     {"z", "\xC3\xA9"}, {"C:\\x\\a", "C:\\x\\B"}};
    // Both directions are checked, since a comparator true both ways would break std::sort. By
    // bytes alone "B" (0x42) would come before "a" (0x61); folding puts "a" first. "z" (0x7A)
    // comes before "é" (0xC3...) only if bytes compare as unsigned.
    for (const Cas& c : cas) {
        const Noeud a{c.avant, {}, 7}, b{c.apres, {}, 7};
        EXPECT_TRUE(ordre_enfants(a, b)) << c.avant << " " << c.apres;
        EXPECT_FALSE(ordre_enfants(b, a)) << c.avant << " " << c.apres;
        EXPECT_TRUE(ordre_gros_fichiers({c.avant, 7}, {c.apres, 7})) << c.avant;
        EXPECT_FALSE(ordre_gros_fichiers({c.apres, 7}, {c.avant, 7})) << c.avant;
    }
    // A strict order never puts an element before its equal; std::sort requires this.
    EXPECT_FALSE(ordre_enfants(Noeud{"a", {}, 7}, Noeud{"a", {}, 7}));
    // Size first.
    EXPECT_TRUE(ordre_enfants(Noeud{"z", {}, 8}, Noeud{"a", {}, 7}));
    EXPECT_TRUE(ordre_gros_fichiers({"z", 8}, {"a", 7}));
}

TEST(Scanner, TaillesEgalesRangeesParNom) {
    Fixture f;
    // Created out of order, so that neither the listing nor the walk's tasks
    // give the names' order by chance.
    std::vector<std::string> egaux;
    for (int i = 0; i < 40; ++i) {
        // 7919 shares no factor with 1000, so the 40 names are distinct: e0, e919, e838 and so on.
        egaux.push_back("e" + std::to_string((i * 7919) % 1000));
        f.fichier(egaux.back() + "/f", 50);
    }
    for (const char* n : {"Zeta", "alpha", "Beta"}) {
        egaux.push_back(n);
        f.fichier(std::string(n) + "/f", 50);
    }
    f.fichier("grand/f", 51);
    f.dossier("zero");
    // Both nodes get the same size, so only the name decides.
    std::sort(egaux.begin(), egaux.end(), [](const std::string& a, const std::string& b) {
        return ordre_enfants(Noeud{a, {}, 50}, Noeud{b, {}, 50});
    });
    std::vector<std::string> attendu{"grand"};
    attendu.insert(attendu.end(), egaux.begin(), egaux.end());
    // By name "zero" would come before "Zeta"; its 0 bytes put it last.
    attendu.push_back("zero");
    // The expected list was sorted by the comparator under test, so two places are fixed by hand
    // to keep both from being wrong together.
    ASSERT_EQ(attendu[1], "alpha");
    ASSERT_EQ(attendu[2], "Beta");

    Progression p;
    EXPECT_EQ(noms(scanner_lecteur(f.chemin(), p).arbre), attendu);
}

TEST(Scanner, GrosFichiersEgauxRangesParChemin) {
    // Files of one size in many folders: the walk's tasks append them in
    // whatever order they end; the list is the same at every walk.
    Fixture f;
    std::vector<GrosFichier> attendu;
    const std::string racine = f.chemin();
    for (int i = 0; i < 12; ++i) {
        // 5 and 12 share no factor, so i * 5 % 12 gives d0 to d11 once each, in the order 0, 5,
        // 10, 3.
        const std::string dossier = "d" + std::to_string((i * 5) % 12);
        f.fichier(dossier + "/x.iso", 3 * taille_gros_fichier);
        attendu.push_back({joindre_chemin(joindre_chemin(racine, dossier), "x.iso"), 3 * taille_gros_fichier});
    }
    f.fichier("d3/A.iso", 3 * taille_gros_fichier);
    attendu.push_back({joindre_chemin(joindre_chemin(racine, "d3"), "A.iso"), 3 * taille_gros_fichier});
    f.fichier("d7/plus.iso", 4 * taille_gros_fichier);
    attendu.push_back({joindre_chemin(joindre_chemin(racine, "d7"), "plus.iso"), 4 * taille_gros_fichier});
    std::sort(attendu.begin(), attendu.end(), ordre_gros_fichiers);
    ASSERT_EQ(attendu[0].taille, 4 * taille_gros_fichier);
    ASSERT_EQ(attendu[1].chemin, joindre_chemin(joindre_chemin(racine, "d0"), "x.iso"));

    // One walk could finish its tasks in sorted order by luck; five make that less likely.
    for (int essai = 0; essai < 5; ++essai) {
        Progression p;
        EXPECT_EQ(scanner_lecteur(racine, p).gros_fichiers, attendu) << essai;
    }
}

TEST(Scanner, ArretAvantLeParcours) {
    Fixture f;
    f.fichier("a/b", taille_gros_fichier);
    Progression p;
    p.arret = true;
    p.fichiers = 2;
    const std::string racine = f.chemin();
    const Analyse a = scanner_lecteur(racine, p);
    // A stopped walk still names its root, but leaves it empty and not marked unreadable: stopping
    // is not a read error.
    EXPECT_EQ(a.arbre, (Noeud{racine, {}, 0, 0, 0, false, false}));
    EXPECT_TRUE(a.gros_fichiers.empty());
    EXPECT_EQ(a.illisibles, 0u);
    EXPECT_EQ(p.fichiers.load(), 2u);
    EXPECT_EQ(p.octets.load(), 0u);
    // The walk does not clear the flag, so a Progression used again would stop the next walk too.
    EXPECT_TRUE(p.arret.load());
}

TEST(Scanner, RacineIllisible) {
    Fixture f;
    f.fichier("fichier", 10);
    const std::string cas[] = {
        joindre_chemin(f.chemin(), "absent"),
        joindre_chemin(f.chemin(), "fichier"),  // not a folder
    };
    for (const std::string& racine : cas) {
        Progression p;
        p.illisibles = 3;
        const Analyse a = scanner_lecteur(racine, p);
        EXPECT_EQ(a.arbre, (Noeud{racine, {}, 0, 0, 0, false, true})) << racine;
        // The result takes the shared counter's final value, 3 + 1, not the errors of this walk
        // alone; a caller that reuses a Progression carries old errors along.
        EXPECT_EQ(a.illisibles, 4u) << racine;
        EXPECT_EQ(p.fichiers.load(), 0u);
    }
}

// The same generated tree gives these sums on every platform's listing.
TEST(Scanner, ArbreGenereCompteCommeLeDisque) {
    Fixture f;
    const ArbreGenere attendu = generer_arbre(f, 7, 120, 900);
    // Without a big file in the tree, the comparison of the two lists below would pass on empty
    // ones.
    ASSERT_FALSE(attendu.gros.empty());
    Progression p;
    const Analyse a = scanner_lecteur(f.chemin(), p);
    EXPECT_EQ(sommes_de(a.arbre), attendu.dossiers);
    EXPECT_TRUE(invariants_tenus(a.arbre));
    EXPECT_EQ(a.arbre.fichiers, 900u);
    EXPECT_EQ(a.arbre.dossiers, 120u);
    // The empty relative path is the key of the root's own sums.
    EXPECT_EQ(p.fichiers.load(), attendu.dossiers.at("").fichiers);
    EXPECT_EQ(p.octets.load(), attendu.dossiers.at("").octets);
    EXPECT_EQ(gros_relatifs(a), attendu.gros);
    // Only sizes are compared here, so equal neighbours pass in any order.
    EXPECT_TRUE(std::is_sorted(a.gros_fichiers.begin(), a.gros_fichiers.end(),
                               [](const GrosFichier& x, const GrosFichier& y) { return x.taille > y.taille; }));
}

// Each folder level of a walk takes stack on whichever pool thread runs it:
// the pool's threads must have room for the deepest trees long paths allow.
TEST(Scanner, LesFilsDuPoolOntLaPileDesArbresProfonds) {
    Fixture f;
    for (int i = 0; i < 8; ++i) f.fichier("d" + std::to_string(i) + "/x", 1);
    Progression p;
    // The walk comes before the measurement, so the pool is measured as a walk leaves it.
    ASSERT_EQ(scanner_lecteur(f.chemin(), p).arbre.enfants.size(), 8u);

    if (tbb::this_task_arena::max_concurrency() < 2) GTEST_SKIP() << "the pool has no thread of its own here";

    // The calling thread holds on to its first task until a pool thread has
    // taken one of the others, so some are always run by the pool; the wait
    // is bounded only so that a pool that never comes fails instead of hanging.
    const auto soi = std::this_thread::get_id();
    // Guards both fils_du_pool and plus_petite, which tasks on several threads update.
    std::mutex verrou;
    std::condition_variable vu;
    std::size_t fils_du_pool = 0;
    std::size_t plus_petite = SIZE_MAX;
    tbb::parallel_for(0, 64, [&](int) {
        std::unique_lock v(verrou);
        if (std::this_thread::get_id() == soi) {
            // Waiting releases the lock, without which no pool thread could get in to count
            // itself. Once one has, the caller's later tasks return at once.
            vu.wait_for(v, std::chrono::seconds(30), [&] { return fils_du_pool > 0; });
            return;
        }
        // Counts tasks run off the calling thread, not distinct threads; one is enough to have a
        // stack size to check.
        ++fils_du_pool;
        plus_petite = std::min(plus_petite, pile_du_fil());
        vu.notify_all();
    });
    // Must come before the size check: with no pool task, plus_petite would still be SIZE_MAX and
    // pass it.
    ASSERT_GT(fils_du_pool, 0u) << "no pool thread took a task";
    EXPECT_GE(plus_petite, std::size_t{64} << 20);
}

TEST(Scanner, LesCaracteresDesNomsPourLaFenetre) {
    Fixture f;
    f.dossier("Фото/日本");
    f.dossier("plain/ascii");
    f.fichier("plain/🎬 film.mkv", taille_gros_fichier);
    // Only folders and big files keep their names.
    f.fichier("plain/été.txt", 10);
    Progression p;
    const Analyse a = scanner_lecteur(f.chemin(), p);
    // Each character appears once, though "Фото" has two "о", and ASCII is left out. The list runs
    // in code point order, from U+0424 to U+1F3AC. The small file's "é" would show up here if its
    // name were kept.
    EXPECT_EQ(a.caracteres, (std::vector<char32_t>{U'Ф', U'о', U'т', U'日', U'本', U'🎬'}));

    Noeud latin;
    latin.nom = "C:\\";
    latin.enfants.push_back(Noeud{.nom = "Users"});
    EXPECT_TRUE(caracteres_des_noms(latin, {}).empty());
    latin.enfants.push_back(Noeud{.nom = "Vidéos"});
    // Folder names and big file paths both contribute: "é" (U+00E9) comes from the node, "Œ"
    // (U+0152) from the path.
    EXPECT_EQ(caracteres_des_noms(latin, {GrosFichier{"C:\\Œuvre.iso", 1}}), (std::vector<char32_t>{U'é', U'Œ'}));
}
