// The deletion walker and the Supprimer action on real trees.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>

#include "aide/lecteurs.hpp"
#include "commun/casse.hpp"
#include "menage/actions.hpp"
#include "menage/plateforme.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

// Runs the Supprimer action on temporary trees, then checks both the counts it reports and what
// remains on disk. The expected ResultatAction holds a text, empty here, then files deleted, bytes
// freed and failures. Without a filter the action is a full wipe: it also removes emptied
// sub-folders, keeps the starting folder, and is refused for drive roots and protected folders.
// With a name, age or size filter it takes files alone. File times are counted in units of 100 ns,
// of which this is one second.
constexpr std::int64_t une_seconde = 10'000'000;
// 864,000,000,000 units, far beyond 32 bits; the 64-bit type of une_seconde carries the product.
constexpr std::int64_t un_jour = 86'400 * une_seconde;
// The action's size filter counts in this unit, 1,048,576 bytes, not in millions.
constexpr std::uint64_t mio = 1 << 20;

// Looks at the entry itself without following a link, so a link whose target is gone still exists.
// An error reads as absent.
bool existe(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Clears the write bit for owner, group and others together, which Windows represents as the
// read-only attribute. On POSIX, deleting a file depends on the rights of its folder instead.
void rendre_lecture_seule(const fs::path& p) {
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// A default Supprimer carries no filter, which makes this the full wipe. The excluded paths are
// expected in lower case, as the tests below pass them.
Resultat<ResultatAction> effacer_tout(std::string_view chemin, const std::vector<std::string>& exclus = {}) {
    return appliquer_action(Supprimer{}, chemin, exclus);
}

TEST(Suppression, EffacementCompletVideLesSousDossiersEtGardeLeDepart) {
    Arbre a;
    a.fichier("f1", 10);
    a.fichier("s/f2", 20);
    a.fichier("s/t/u/f3", 30);
    a.dossier("vide/encore");
    const auto r = effacer_tout(a.chemin());
    ASSERT_TRUE(r.ok()) << r.erreur();
    // 10 + 20 + 30 = 60 bytes in three files. The empty folders vide and vide/encore go too but
    // add nothing to the counts.
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 3, 60, 0}));
    EXPECT_TRUE(fs::is_directory(a.natif()));
    EXPECT_TRUE(fs::is_empty(a.natif()));
}

TEST(Suppression, DepartAvecBarreFinale) {
    Arbre a;
    a.fichier("s/f", 5);
    // The final backslash must change neither the paths built below the start nor the rule that
    // the start itself stays.
    const auto r = effacer_tout(a.chemin() + "\\");
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur().fichiers, 1u);
    EXPECT_FALSE(existe(a.natif("s")));
    EXPECT_TRUE(fs::is_directory(a.natif()));
}

TEST(Suppression, MotifNeGardeQueLesFichiersQuiCorrespondentEtLesDossiers) {
    Arbre a;
    a.fichier("a.dmp", 1);
    a.fichier("B.DMP", 2);
    a.fichier("s/ÉTÉ.DmP", 4);
    a.fichier("s/garde.txt", 8);
    a.fichier("s/t/x.dmp", 16);
    a.fichier("x.dmp.bak", 32);
    const auto r = appliquer_action(Supprimer{"*.dmp", 0, 0}, a.chemin(), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    // The sizes are powers of two, so the sum tells which files went: 1 + 2 + 4 + 16 = 23 leaves
    // out garde.txt (8) and x.dmp.bak (32).
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 4, 23, 0}));
    EXPECT_TRUE(existe(a.natif("s/garde.txt")));
    EXPECT_TRUE(existe(a.natif("x.dmp.bak")));
    // Not a full wipe: the emptied folder stays.
    EXPECT_TRUE(fs::is_directory(a.natif("s/t")));
    EXPECT_FALSE(existe(a.natif("s/t/x.dmp")));
}

TEST(Suppression, MotifEtNomRepliesDeLaMemeFacon) {
    // A capital sigma lower-cases by what surrounds it: ending a name (ς)
    // but not after a star (σ). Both sides fold alike all the same.
    Arbre a;
    a.fichier("ΟΔΟΣ", 1);
    a.fichier("xς", 2);
    a.fichier("ΣΑ", 4);
    a.fichier("os", 8);
    const auto r = appliquer_action(Supprimer{"*Σ", 0, 0}, a.chemin(), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    // ΟΔΟΣ and xς end in a sigma and make 1 + 2 = 3 bytes. ΣΑ merely starts with one, and os is
    // written in Latin letters.
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 2, 3, 0}));
    EXPECT_TRUE(existe(a.natif("ΣΑ")));
    EXPECT_TRUE(existe(a.natif("os")));
}

TEST(Suppression, AgeAuBordDeLaLimite) {
    Arbre a;
    // The limit itself is included: a file written exactly then is deleted, one written 100 ns
    // later is kept.
    const std::int64_t limite = heure_fichier_actuelle() - 3 * un_jour;
    struct Cas {
        const char* nom;
        std::int64_t ecriture;
        bool efface;
    } const cas[] = {
        {"juste", limite, true},
        {"avant", limite - 1, true},
        {"bien-avant", limite - 400 * un_jour, true},
        {"une-seconde-apres", limite + une_seconde, false},
        {"cent-ns-apres", limite + 1, false},
    };
    for (const auto& c : cas) fixer_ecriture(a.fichier(c.nom, 1), c.ecriture);
    ResultatAction r;
    // Calls the walker directly to give it an exact cutoff. The action takes whole days back from
    // the current time, which could not be tested to a single unit.
    supprimer_filtre(a.chemin(), "*", true, limite, 0, false, {}, r);
    EXPECT_EQ(r.fichiers, 3u);
    for (const auto& c : cas) EXPECT_EQ(existe(a.natif(c.nom)), !c.efface) << c.nom;
}

TEST(Suppression, JoursDeLAction) {
    Arbre a;
    const std::int64_t maintenant = heure_fichier_actuelle();
    // The minute on either side of two days absorbs the time that passes between reading the clock
    // here and the action reading it again. Without it, the recent file could cross the limit
    // during the test.
    fixer_ecriture(a.fichier("vieux", 1), maintenant - 2 * un_jour - 60 * une_seconde);
    fixer_ecriture(a.fichier("recent", 1), maintenant - 2 * un_jour + 60 * une_seconde);
    fixer_ecriture(a.fichier("s/vieux", 1), maintenant - 30 * un_jour);
    const auto r = appliquer_action(Supprimer{"*", 2, 0}, a.chemin(), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur().fichiers, 2u);
    EXPECT_TRUE(existe(a.natif("recent")));
    EXPECT_FALSE(existe(a.natif("vieux")));
    // An age filter makes this a partial deletion, so s stays although its one file is gone.
    EXPECT_TRUE(fs::is_directory(a.natif("s")));
}

TEST(Suppression, JoursImmensesNeSupprimentRien) {
    // 2^32 - 1 days reach before 1601: nothing is that old, and the cutoff
    // must not wrap around to a date that would take every file.
    Arbre a;
    // 1980-01-01.
    fixer_ecriture(a.fichier("tres-vieux", 1), (11'644'473'600LL + 315'532'800LL) * une_seconde);
    a.fichier("neuf", 1);
    // Taken as a plain product, this many days is about 3.7e21 units, while a signed 64-bit
    // integer ends near 9.2e18.
    const auto r = appliquer_action(Supprimer{"*", 0xFFFFFFFFu, 0}, a.chemin(), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur().fichiers, 0u);
    EXPECT_TRUE(existe(a.natif("tres-vieux")));
    EXPECT_TRUE(existe(a.natif("neuf")));
}

TEST(Suppression, TailleAuBordDeCentMio) {
    Arbre a;
    a.fichier("juste", 100 * mio);
    // One byte under 104,857,600, which shows that the minimum is inclusive and compared in bytes,
    // not in rounded megabytes.
    a.fichier("moins-un", 100 * mio - 1);
    a.fichier("petit", 10);
    const auto r = appliquer_action(Supprimer{"*", 0, 100}, a.chemin(), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 1, 100 * mio, 0}));
    EXPECT_FALSE(existe(a.natif("juste")));
    EXPECT_TRUE(existe(a.natif("moins-un")));
}

TEST(Suppression, TailleMinimaleImmenseNeDebordePas) {
    // 2^44 MB would wrap to 0 bytes in 64 bits and take every file.
    Arbre a;
    a.fichier("f", 10);
    // The shift needs the 64-bit operand: a plain 1 is an int, too narrow to be shifted by 44.
    const auto r = appliquer_action(Supprimer{"*", 0, std::uint64_t{1} << 44}, a.chemin(), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur().fichiers, 0u);
    EXPECT_TRUE(existe(a.natif("f")));
}

TEST(Suppression, FichiersEnLectureSeule) {
    Arbre a;
    rendre_lecture_seule(a.fichier("s/lecture-seule", 7));
    rendre_lecture_seule(a.fichier("seul", 3));
    // Limited to s so that the file seul is still there for the second half, where the path given
    // is the read-only file itself instead of a folder above it.
    const auto r = effacer_tout(a.chemin("s"));
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 1, 7, 0}));
    EXPECT_FALSE(existe(a.natif("s/lecture-seule")));

    const auto f = effacer_tout(a.chemin("seul"));
    ASSERT_TRUE(f.ok()) << f.erreur();
    EXPECT_EQ(f.valeur(), (ResultatAction{"", 1, 3, 0}));
    EXPECT_FALSE(existe(a.natif("seul")));
}

TEST(Suppression, SousCheminsExclusGardesEntiers) {
    Arbre a;
    a.fichier("X/Y/dedans", 1);
    a.fichier("A/ÉTÉ/Œuvre/dedans", 1);
    a.fichier("A/ÉTÉ2/pris", 1);
    a.fichier("A/pris-aussi", 1);
    a.fichier("Z/pris", 1);
    // As the evaluation gives them: lower-cased, while the listing spells
    // them with capitals.
    const std::vector<std::string> exclus = {minuscules(a.chemin("X/Y")), minuscules(a.chemin("A/ÉTÉ/Œuvre"))};
    const auto r = effacer_tout(a.chemin(), exclus);
    ASSERT_TRUE(r.ok()) << r.erreur();
    // The three are A/ÉTÉ2/pris, A/pris-aussi and Z/pris.
    EXPECT_EQ(r.valeur().fichiers, 3u);
    EXPECT_TRUE(existe(a.natif("X/Y/dedans")));
    EXPECT_TRUE(existe(a.natif("A/ÉTÉ/Œuvre/dedans")));
    // A path that merely begins with an excluded one is not excluded.
    EXPECT_FALSE(existe(a.natif("A/ÉTÉ2")));
    // Z held nothing excluded, so the folder goes along with its file.
    EXPECT_FALSE(existe(a.natif("Z")));
    EXPECT_FALSE(existe(a.natif("A/pris-aussi")));
    // Parents of an excluded folder are not emptied, so they stay.
    EXPECT_TRUE(fs::is_directory(a.natif("A/ÉTÉ")));
}

TEST(Suppression, FichiersExclusGardes) {
    // A file culprit below the folder is excluded like a folder one, with
    // or without filters; the folder holding it is then not removed.
    for (const Supprimer& action : {Supprimer{}, Supprimer{"*.log", 0, 0}}) {
        Arbre a;
        a.fichier("S/MEMORY.LOG", 8);
        a.fichier("S/autre.log", 4);
        a.fichier("Été.log", 2);
        // One excluded file lies in a sub-folder and one directly under the start. Both names
        // change when lower-cased, the second in an accented letter, so a comparison limited to
        // ASCII would miss it.
        const std::vector<std::string> exclus = {minuscules(a.chemin("S/MEMORY.LOG")), minuscules(a.chemin("Été.log"))};
        const auto r = appliquer_action(action, a.chemin(), exclus);
        ASSERT_TRUE(r.ok()) << r.erreur();
        // The same result is due from both actions: autre.log alone, 4 bytes. A file kept by
        // exclusion is not counted as a failure.
        EXPECT_EQ(r.valeur(), (ResultatAction{"", 1, 4, 0})) << action.motif;
        EXPECT_TRUE(existe(a.natif("S/MEMORY.LOG"))) << action.motif;
        EXPECT_TRUE(existe(a.natif("Été.log"))) << action.motif;
        EXPECT_FALSE(existe(a.natif("S/autre.log"))) << action.motif;
    }
}

TEST(Suppression, UnSeulFichierSansFiltres) {
    Arbre a;
    a.fichier("rapport.log", 50);
    // The file meets none of the three filters: its name ends in .log, it was just written and it
    // holds 50 bytes. It goes all the same, because filters apply to what is found in a folder,
    // not to a file named as the path.
    const auto r = appliquer_action(Supprimer{"*.dmp", 30, 100}, a.chemin("rapport.log"), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 1, 50, 0}));
    EXPECT_FALSE(existe(a.natif("rapport.log")));
}

TEST(Suppression, CheminIntrouvable) {
    Arbre a;
    for (const bool en : {false, true}) {
        // Selects the language of the messages, so the same failure is checked in both.
        Langue l(en);
        const auto r = effacer_tout(a.chemin("absent"));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erreur(), en ? "path not found" : "chemin introuvable");
    }
}

TEST(Suppression, RacineDUnLecteurRefusee) {
    test::LecteursFixture lecteurs;
    const std::string c = lecteurs.lettre(0, "C:");
    // The root with its backslash, the bare drive, and a lower-case letter with two backslashes
    // must be recognised as the same place.
    for (const std::string& chemin : {c + "\\", c, lecteurs.lettre(0, "c:") + "\\\\"}) {
        for (const bool en : {false, true}) {
            Langue l(en);
            const auto r = effacer_tout(chemin);
            ASSERT_FALSE(r.ok()) << chemin;
            EXPECT_EQ(r.erreur(), en ? "refused: drive root" : "refusé : racine d'un lecteur");
        }
    }
    // Looked up through the fixture's real folders, at the top and two levels down, to show that
    // the refusals came before any deletion.
    EXPECT_TRUE(existe(lecteurs.racine(0) / "f1"));
    EXPECT_TRUE(existe(lecteurs.racine(0) / "a" / "b" / "f3"));
    // A filtered deletion is not a full wipe and is carried out.
    const auto r = appliquer_action(Supprimer{"f1", 0, 0}, c + "\\", {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur().fichiers, 1u);
    EXPECT_TRUE(existe(lecteurs.racine(0) / "a" / "f2"));
}

TEST(Suppression, DossierProtegeRefuseSousDossierPermis) {
    Arbre a;
    a.fichier("Windows/garde.dll", 1);
    a.fichier("Windows/vidage.dmp", 1);
    a.fichier("Windows/Temp/t.tmp", 1);
    // The system spells it in capitals; the catalogue path with a
    // trailing backslash.
    test::VariableTemp windir("WINDIR", majuscules(a.chemin("Windows")));
    const std::string donne = a.chemin("Windows") + "\\";
    for (const bool en : {false, true}) {
        Langue l(en);
        const auto r = effacer_tout(donne);
        ASSERT_FALSE(r.ok());
        // The path is repeated with its final backslash, as given, and not in the capitals of
        // WINDIR.
        EXPECT_EQ(r.erreur(), (en ? "refused: protected folder (" : "refusé : dossier protégé (") + donne + ")");
    }
    EXPECT_TRUE(existe(a.natif("Windows/garde.dll")));

    // WINDIR still names the parent, yet the wipe of this sub-folder is accepted.
    const auto temp = effacer_tout(a.chemin("Windows/Temp"));
    ASSERT_TRUE(temp.ok()) << temp.erreur();
    EXPECT_FALSE(existe(a.natif("Windows/Temp/t.tmp")));

    // A filtered deletion does not consult the list.
    const auto dmp = appliquer_action(Supprimer{"*.dmp", 0, 0}, donne, {});
    ASSERT_TRUE(dmp.ok()) << dmp.erreur();
    EXPECT_EQ(dmp.valeur().fichiers, 1u);
    EXPECT_TRUE(existe(a.natif("Windows/garde.dll")));
}

TEST(Suppression, DossierProtegeSousSesGraphiesEtSesMotifsComplets) {
    // Every motif that every name matches, with no age or size, is a full
    // wipe; the refusal names the path as given.
    Arbre a;
    a.fichier("Windows/garde.dll", 1);
    a.fichier("Windows/System32/noyau.dll", 1);
    test::VariableTemp windir("WINDIR", a.chemin("Windows"));
    std::string oblique = a.chemin("Windows");
    for (char& c : oblique)
        if (c == '\\') c = '/';
    // Four spellings by four motifs give sixteen refusals. System32 is covered although WINDIR
    // names just its parent.
    const std::string graphies[] = {a.chemin("Windows"), oblique, a.chemin("Windows") + "\\",
                                    a.chemin("Windows/System32")};
    Langue l(false);
    for (const std::string& g : graphies) {
        for (const char* motif : {"*", "**", "***", "*.*"}) {
            const auto r = appliquer_action(Supprimer{motif, 0, 0}, g, {});
            ASSERT_FALSE(r.ok()) << g << " " << motif;
            EXPECT_EQ(r.erreur(), "refusé : dossier protégé (" + g + ")");
        }
    }
    EXPECT_TRUE(existe(a.natif("Windows/garde.dll")));
    EXPECT_TRUE(existe(a.natif("Windows/System32/noyau.dll")));
}

TEST(Suppression, MotifsCompletsRetirentLesDossiersVides) {
    for (const char* motif : {"**", "*.*"}) {
        Arbre a;
        a.fichier("s/t/f.txt", 1);
        a.fichier("u/g.log", 1);
        // Folders have to go from the deepest up: s can be removed only once t has left it. An
        // empty start at the end shows that s, t and u all went.
        const auto r = appliquer_action(Supprimer{motif, 0, 0}, a.chemin(), {});
        ASSERT_TRUE(r.ok()) << r.erreur();
        EXPECT_EQ(r.valeur().fichiers, 2u) << motif;
        EXPECT_TRUE(fs::is_empty(a.natif())) << motif;
    }
}

TEST(Suppression, NomsUnicodeEtBlancs) {
    Arbre a;
    a.fichier("dossier à blancs/l'été ’23.txt", 4);
    a.fichier("日本/ファイル", 2);
    const auto r = effacer_tout(a.chemin());
    ASSERT_TRUE(r.ok()) << r.erreur();
    // 4 + 2 = 6 bytes: the sizes are those of the contents, whatever the length of the names in
    // UTF-8.
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 2, 6, 0}));
    EXPECT_TRUE(fs::is_empty(a.natif()));
}

TEST(Suppression, FichierChangeEntreLaListeEtLEffacement) {
    // Files changed after their folder was listed, before the walk reaches
    // them: each is judged on what it is then, so it stays and counts as a
    // failure. The hook runs at the first sub-folder the walk enters; the
    // files listed after it are the ones changed.
    const std::int64_t maintenant = heure_fichier_actuelle();
    constexpr std::int64_t dix_jours = 10 * un_jour;
    // Puts another file under the same name, where the cases marked sur place alter the existing
    // one. The stream is closed before the rename, since Windows would not move a file still open
    // this way, and the rename leaves no extra file to disturb the counts.
    auto remplacer = [](const fs::path& p, std::uint64_t taille) {
        const fs::path neuf = p.parent_path() / "neuf";
        { std::ofstream(neuf, std::ios::binary) << std::string(taille, 'n'); }
        fs::rename(neuf, p);
    };
    // The first function makes a file fit the filter, the second makes it stop fitting: ten days
    // old against a limit of two, then new; or 200 MiB against a minimum of 100, then 5 bytes or
    // fewer.
    struct Cas {
        const char* nom;
        Supprimer action;
        std::function<void(const fs::path&)> preparer, changer;
    } const cas[] = {
        {"vieux remplace par un neuf", Supprimer{"*", 2, 0},
         [&](const fs::path& p) { fixer_ecriture(p, maintenant - dix_jours); },
         [&](const fs::path& p) { remplacer(p, 1); }},
        {"vieux reecrit sur place", Supprimer{"*", 2, 0},
         [&](const fs::path& p) { fixer_ecriture(p, maintenant - dix_jours); },
         [&](const fs::path& p) { fixer_ecriture(p, heure_fichier_actuelle()); }},
        {"gros remplace par un petit", Supprimer{"*", 0, 100},
         [&](const fs::path& p) { fs::resize_file(p, 200 * mio); }, [&](const fs::path& p) { remplacer(p, 5); }},
        {"gros tronque sur place", Supprimer{"*", 0, 100},
         [&](const fs::path& p) { fs::resize_file(p, 200 * mio); }, [&](const fs::path& p) { fs::resize_file(p, 5); }},
    };
    // Where listings are not sorted, some files may come before the first sub-folder and be
    // deleted before the hook runs. With this many files and five folders, some are very likely to
    // be left to change.
    constexpr int nombre = 30;
    for (const auto& c : cas) {
        Arbre a;
        for (int i = 0; i < nombre; ++i) c.preparer(a.fichier("f" + std::to_string(i), 1));
        // Named to come before the files where listings are sorted.
        for (int i = 0; i < 5; ++i) a.dossier("d" + std::to_string(i));
        std::vector<fs::path> changes;
        bool fait = false;
        crochet_avant_entree = [&](const std::string&) {
            // The hook is called again for later folders; the exchange sets the flag and lets the
            // first call alone do the changes.
            if (std::exchange(fait, true)) return;
            for (int i = 0; i < nombre; ++i) {
                const fs::path p = a.natif("f" + std::to_string(i));
                // A file the walk has already deleted is left out, or the replacement would create
                // it anew and upset the counts.
                if (!existe(p)) continue;
                c.changer(p);
                changes.push_back(p);
            }
        };
        const auto r = appliquer_action(c.action, a.chemin(), {});
        // Cleared before any assertion: a failing ASSERT returns at once, and the hook would keep
        // references to locals that no longer exist.
        crochet_avant_entree = nullptr;
        // Files that could not be judged deletable are counted in the result; they do not turn the
        // action into an error.
        ASSERT_TRUE(r.ok()) << r.erreur();
        ASSERT_TRUE(fait) << c.nom;
        // With no file changed, the comparisons below would hold without testing anything.
        ASSERT_FALSE(changes.empty()) << c.nom << ": every file came before the sub-folders";
        // If 4 files went before the hook ran, 26 were changed: 4 deletions and 26 failures are
        // expected.
        EXPECT_EQ(r.valeur().fichiers, nombre - changes.size()) << c.nom;
        EXPECT_EQ(r.valeur().echecs, changes.size()) << c.nom;
        for (const auto& p : changes) EXPECT_TRUE(existe(p)) << c.nom << " " << p;
    }
}

}  // namespace
}  // namespace tolvex::essai_menage
