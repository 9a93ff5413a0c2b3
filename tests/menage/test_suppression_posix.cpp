// What only the POSIX build can show: links made anywhere, mounts, hard
// links, and folders that the user cannot list or change (the tests run as
// root, which no permission stops, so these run in a child process under
// the nobody account).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>

#include "commun/casse.hpp"
#include "menage/actions.hpp"
#include "menage/plateforme.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

bool existe(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string decrire(const Resultat<ResultatAction>& r) {
    if (!r) return "erreur " + r.erreur();
    const auto& v = r.valeur();
    return std::to_string(v.fichiers) + " " + std::to_string(v.octets) + " " + std::to_string(v.echecs);
}

constexpr uid_t personne = 65534;

// Runs f in a child process once preparer (when given) succeeded there, and
// gives its text back; nullopt when preparer failed.
std::optional<std::string> dans_un_enfant(const std::function<bool()>& preparer, const std::function<std::string()>& f) {
    int tube[2];
    if (::pipe(tube) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        if (preparer && !preparer()) ::_exit(3);
        const std::string t = f();
        if (::write(tube[1], t.data(), t.size()) != static_cast<ssize_t>(t.size())) ::_exit(4);
        ::_exit(0);
    }
    ::close(tube[1]);
    std::string t;
    char tampon[256];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;) t.append(tampon, static_cast<std::size_t>(n));
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return std::nullopt;
    return t;
}

// Runs f with the rights of nobody when the tests run as root, and gives
// its text back; nullopt when the account cannot be switched.
std::optional<std::string> sans_privileges(const std::function<std::string()>& f) {
    if (::geteuid() != 0) return f();
    return dans_un_enfant([] { return ::setgid(personne) == 0 && ::setuid(personne) == 0; }, f);
}

std::string contenu(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ten files that must survive every clean-up of the tests below.
struct Dehors {
    Arbre a;
    Dehors() {
        for (int i = 0; i < 10; ++i) {
            std::ofstream(a.natif("precieux-" + std::to_string(i)), std::ios::binary) << "garde " << i;
            std::ofstream(a.fichier("sous/precieux-" + std::to_string(i)), std::ios::binary) << "garde " << i;
        }
    }
    // What is missing or changed, empty when all is whole.
    std::string manques() const {
        std::string m;
        for (int i = 0; i < 10; ++i)
            for (const std::string rel : {"precieux-", "sous/precieux-"}) {
                const fs::path p = a.natif(rel + std::to_string(i));
                if (!existe(p) || contenu(p) != "garde " + std::to_string(i)) m += " " + rel + std::to_string(i);
            }
        return m;
    }
};

TEST(SuppressionPosix, LiensNiSuivisNiSupprimes) {
    Arbre dehors;
    dehors.fichier("cible/precieux", 9);
    dehors.fichier("seul", 3);
    Arbre a;
    a.fichier("f", 1);
    a.dossier("s");
    fs::create_directory_symlink(dehors.natif("cible"), a.natif("s/lien-dossier"));
    fs::create_symlink(dehors.natif("seul"), a.natif("lien-fichier"));
    fs::create_symlink(a.natif("absent"), a.natif("lien-casse"));

    const auto r = appliquer_action(Supprimer{}, a.chemin(), {});
    EXPECT_EQ(decrire(r), "1 1 0");
    EXPECT_TRUE(fs::is_symlink(a.natif("s/lien-dossier")));
    EXPECT_TRUE(fs::is_symlink(a.natif("lien-fichier")));
    EXPECT_TRUE(fs::is_symlink(a.natif("lien-casse")));
    // The folder holding a link is not empty, so it stays.
    EXPECT_TRUE(fs::is_directory(a.natif("s")));
    EXPECT_TRUE(existe(dehors.natif("cible/precieux")));
    EXPECT_TRUE(existe(dehors.natif("seul")));
}

TEST(SuppressionPosix, FermeDeLiensLaisseLeDehorsEntier) {
    // Every link leads somewhere inside one sandbox, so that a walk that
    // followed one could only harm the test's own files: the sandbox root
    // stands for the root of the disk.
    Arbre bac;
    Dehors dehors;
    const fs::path cible = bac.dossier("cible");
    std::ofstream(bac.natif("precieux-bac"), std::ios::binary) << "garde";
    std::ofstream(cible / "f", std::ios::binary) << "x";
    fs::create_directories(cible / "s");
    std::ofstream(cible / "s" / "g", std::ios::binary) << "xy";
    fs::create_directory_symlink(bac.natif(), cible / "racine");
    fs::create_directory_symlink("..", cible / "s" / "parent");
    fs::create_directory_symlink("../..", cible / "s" / "grand-parent");
    fs::create_directory_symlink(dehors.a.natif(), cible / "dehors");
    fs::create_directory_symlink(dehors.a.natif("sous"), cible / "s" / "dehors-sous");
    fs::create_symlink(dehors.a.natif("precieux-0"), cible / "fichier-dehors");
    fs::create_directory_symlink(cible, cible / "s" / "soi-meme");
    for (const Supprimer& action : {Supprimer{}, Supprimer{"*", 1, 0}, Supprimer{"precieux*", 0, 0}}) {
        const auto r = appliquer_action(action, bac.chemin("cible"), {});
        ASSERT_TRUE(r.ok()) << r.erreur();
        EXPECT_EQ(dehors.manques(), "") << action.motif;
        EXPECT_EQ(contenu(bac.natif("precieux-bac")), "garde");
        EXPECT_EQ(r.valeur().echecs, 0u);
    }
    EXPECT_FALSE(existe(cible / "f"));
    EXPECT_FALSE(existe(cible / "s" / "g"));
    for (const char* lien : {"racine", "s/parent", "s/grand-parent", "dehors", "s/dehors-sous", "fichier-dehors"})
        EXPECT_TRUE(fs::is_symlink(cible / natif_u8(lien))) << lien;
}

// A sub-folder swapped for a link to the outside between the listing of its
// parent and its opening: what the attacker of a shared Temp folder does.
TEST(SuppressionPosix, DossierRemplaceParUnLienEnCoursDeParcours) {
    Dehors dehors;
    Arbre a;
    a.fichier("s/f", 1);
    a.fichier("t/u/g", 1);
    std::vector<std::string> vus;
    crochet_avant_entree = [&](const std::string& chemin) {
        vus.push_back(chemin);
        for (const std::string rel : {"s", "t/u"}) {
            if (chemin != a.chemin(rel)) continue;
            fs::rename(a.natif(rel), a.natif(rel + "-parti"));
            fs::create_directory_symlink(dehors.a.natif(), a.natif(rel));
        }
    };
    const auto r = appliquer_action(Supprimer{}, a.chemin(), {});
    crochet_avant_entree = nullptr;
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(dehors.manques(), "");
    // Both swaps were made, and each link was left alone uncounted.
    EXPECT_EQ(vus.size(), 3u);
    EXPECT_TRUE(fs::is_symlink(a.natif("s")));
    EXPECT_TRUE(fs::is_symlink(a.natif("t/u")));
    EXPECT_EQ(r.valeur().echecs, 0u);
    EXPECT_TRUE(existe(a.natif("s-parti/f")));
}

TEST(SuppressionPosix, DossierRemplaceParUnFichierEnCoursDeParcours) {
    // What is no folder any more is not entered: counted, not deleted.
    Arbre a;
    a.fichier("s/f", 1);
    crochet_avant_entree = [&](const std::string&) {
        fs::rename(a.natif("s"), a.natif("s-parti"));
        std::ofstream(a.natif("s")) << "x";
    };
    const auto r = appliquer_action(Supprimer{}, a.chemin(), {});
    crochet_avant_entree = nullptr;
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 0, 0, 1}));
    EXPECT_TRUE(existe(a.natif("s")));
}

TEST(SuppressionPosix, EchangesDeLiensPendantLesNettoyages) {
    // Other threads swap the target's sub-folders with links to the outside
    // (an atomic exchange of the two names) as fast as they can while
    // clean-ups run; however the two interleave, nothing outside is lost.
    Dehors dehors;
    Arbre a;
    std::atomic<bool> fin{false};
    std::vector<std::thread> attaquants;
    for (int t = 0; t < 4; ++t) {
        attaquants.emplace_back([&, t] {
            const fs::path d = a.natif("d" + std::to_string(t)), l = a.natif("l" + std::to_string(t));
            std::error_code ec;
            while (!fin.load()) {
                // What a clean-up removed is made again.
                if (!fs::exists(fs::symlink_status(d, ec)) && !fs::exists(fs::symlink_status(l, ec))) {
                    fs::create_directory(d, ec);
                    fs::create_directory_symlink(dehors.a.natif(), l, ec);
                } else if (!fs::exists(fs::symlink_status(d, ec)) || !fs::exists(fs::symlink_status(l, ec))) {
                    fs::remove(d, ec);
                    fs::remove(l, ec);
                    continue;
                }
                ::renameat2(AT_FDCWD, d.c_str(), AT_FDCWD, l.c_str(), RENAME_EXCHANGE);
            }
        });
    }
    const Supprimer actions[] = {Supprimer{"precieux*", 0, 0}, Supprimer{}};
    for (int essai = 0; essai < 400; ++essai) {
        const auto r = appliquer_action(actions[essai % 2], a.chemin(), {});
        ASSERT_TRUE(r.ok()) << r.erreur();
        if (!dehors.manques().empty()) break;
    }
    fin.store(true);
    for (auto& t : attaquants) t.join();
    EXPECT_EQ(dehors.manques(), "");
}

TEST(SuppressionPosix, MontageLieDansLaCibleLaisse) {
    // A bind mount of an outside folder keeps the device number: only the
    // mount ID tells it apart. Made in a private mount namespace of a child,
    // so that nothing of it outlives the test.
    Dehors dehors;
    Arbre a;
    a.fichier("f", 1);
    a.dossier("monte");
    a.fichier("s/f", 1);
    a.fichier("s/fichier-monte", 0);
    std::string pourquoi;
    const auto t = dans_un_enfant(
        [&] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(dehors.a.natif().c_str(), a.natif("monte").c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(dehors.a.natif("precieux-1").c_str(), a.natif("s/fichier-monte").c_str(), nullptr, MS_BIND,
                           nullptr) == 0;
        },
        [&] {
            struct stat m, p;
            if (::stat(a.natif("monte").c_str(), &m) != 0 || ::stat(a.natif().c_str(), &p) != 0) return std::string("?");
            const std::string meme = m.st_dev == p.st_dev ? "meme " : "autre ";
            return meme + decrire(appliquer_action(Supprimer{}, a.chemin(), {}));
        });
    if (!t) GTEST_SKIP() << "no private mount namespace with bind mounts here";
    // The mounted folder and the mounted file are left alone, not counted.
    EXPECT_EQ(*t, "meme 2 2 0");
    EXPECT_EQ(dehors.manques(), "");
    EXPECT_TRUE(fs::is_directory(a.natif("monte")));
}

TEST(SuppressionPosix, LienDurVersUnFichierEnLectureSeuleDehors) {
    // The link inside goes; the file outside keeps its mode and content.
    Arbre dehors;
    const fs::path protege = dehors.natif("protege");
    std::ofstream(protege, std::ios::binary) << "intact";
    ::chmod(protege.c_str(), 0444);
    Arbre a;
    a.dossier("s");
    fs::create_hard_link(protege, a.natif("s/lien"));
    Arbre b;
    fs::create_hard_link(protege, b.natif("seul"));
    const auto r = appliquer_action(Supprimer{}, a.chemin(), {});
    EXPECT_EQ(decrire(r), "1 6 0");
    const auto f = appliquer_action(Supprimer{}, b.chemin("seul"), {});
    EXPECT_EQ(decrire(f), "1 6 0");
    struct stat st;
    ASSERT_EQ(::stat(protege.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(contenu(protege), "intact");
}

TEST(SuppressionPosix, LienVersUnDossierProtegeOuLaRacine) {
    // A full wipe is judged on the folder the path really is.
    Arbre lecteur;
    lecteur.fichier("Windows/garde.dll", 1);
    lecteur.dossier("Temp");
    test::VariableTemp table("TOLVEX_LECTEURS", "C:=" + fs::canonical(lecteur.racine()).string());
    test::VariableTemp windir("WINDIR", "C:\\Windows");
    fs::create_directory_symlink(lecteur.natif("Windows"), lecteur.natif("Temp/vers-windows"));
    fs::create_directory_symlink(lecteur.natif(), lecteur.natif("Temp/vers-racine"));
    fs::create_directory_symlink("../Windows/", lecteur.natif("Temp/relatif"));
    struct Cas {
        const char* chemin;
        const char* raison;
    } const cas[] = {
        {"C:\\Temp\\vers-windows", "refused: protected folder (C:\\Temp\\vers-windows)"},
        {"C:\\Temp\\relatif\\", "refused: protected folder (C:\\Temp\\relatif\\)"},
        {"C:\\Temp\\vers-racine", "refused: drive root"},
    };
    Langue l(true);
    for (const auto& c : cas) {
        for (const char* motif : {"*", "**", "*.*"}) {
            const auto r = appliquer_action(Supprimer{motif, 0, 0}, c.chemin, {});
            ASSERT_FALSE(r.ok()) << c.chemin << " " << motif;
            EXPECT_EQ(r.erreur(), c.raison) << motif;
        }
    }
    EXPECT_TRUE(existe(lecteur.natif("Windows/garde.dll")));
}

TEST(SuppressionPosix, DossierProtegeSousDesGraphiesQueLeSystemeResout) {
    // Spellings that reach the folder here, each refused, nothing deleted.
    Arbre a;
    a.fichier("Windows/garde.dll", 1);
    a.fichier("Windows/System32/noyau.dll", 1);
    a.dossier("Temp");
    test::VariableTemp windir("WINDIR", a.chemin("Windows"));
    const std::string w = a.chemin("Windows");
    std::string double_barre;
    for (const char c : w) double_barre += c == '\\' ? std::string("\\\\") : std::string(1, c);
    const std::string graphies[] = {double_barre, w + "\\.", w + "\\System32\\..", a.chemin("Temp") + "\\..\\Windows",
                                    w + "\\System32\\.\\", a.chemin("Temp/../Windows/System32")};
    Langue l(true);
    for (const std::string& g : graphies) {
        for (const char* motif : {"*", "**", "*.*"}) {
            const auto r = appliquer_action(Supprimer{motif, 0, 0}, g, {});
            ASSERT_FALSE(r.ok()) << g << " " << motif;
            EXPECT_EQ(r.erreur(), "refused: protected folder (" + g + ")");
        }
    }
    EXPECT_TRUE(existe(a.natif("Windows/garde.dll")));
    EXPECT_TRUE(existe(a.natif("Windows/System32/noyau.dll")));
}

TEST(SuppressionPosix, DepartQuiEstUnLienVersUnDossier) {
    // The path itself is reached through its target; the link stays.
    Arbre cible;
    cible.fichier("s/f", 4);
    Arbre a;
    fs::create_directory_symlink(cible.natif(), a.natif("lien"));
    EXPECT_EQ(decrire(appliquer_action(Supprimer{}, a.chemin("lien"), {})), "1 4 0");
    EXPECT_TRUE(fs::is_symlink(a.natif("lien")));
    EXPECT_FALSE(existe(cible.natif("s")));
}

TEST(SuppressionPosix, LienVersUnFichierDonneCommeChemin) {
    // A single file given through a link: the link goes, not its target.
    Arbre a;
    a.fichier("cible", 5);
    fs::create_symlink(a.natif("cible"), a.natif("lien"));
    const auto r = appliquer_action(Supprimer{}, a.chemin("lien"), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur().fichiers, 1u);
    EXPECT_FALSE(existe(a.natif("lien")));
    EXPECT_TRUE(existe(a.natif("cible")));
}

TEST(SuppressionPosix, DepartQuOnNePeutPasLister) {
    Arbre a;
    a.fichier("ferme/f", 1);
    fs::permissions(a.natif(), fs::perms::all);
    fs::permissions(a.natif("ferme"), fs::perms::none);
    const std::string chemin = a.chemin("ferme");
    const auto t = sans_privileges([&] { return decrire(appliquer_action(Supprimer{}, chemin, {})); });
    fs::permissions(a.natif("ferme"), fs::perms::owner_all);
    if (!t) GTEST_SKIP() << "the nobody account cannot be taken here";
    EXPECT_EQ(*t, "0 0 1");
    EXPECT_TRUE(existe(a.natif("ferme/f")));
}

TEST(SuppressionPosix, FichierIndelebileCompteEtSonDossierReste) {
    // Everything may be deleted by nobody except inside verrou, whose
    // folder gives no write right.
    Arbre a;
    a.fichier("libre/f", 2);
    a.fichier("verrou/coince", 3);
    a.fichier("verrou/ferme/dedans", 4);
    for (const char* d : {"", "libre", "verrou", "verrou/ferme"}) fs::permissions(a.natif(d), fs::perms::all);
    fs::permissions(a.natif("verrou"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(a.natif("verrou/ferme"), fs::perms::none);
    const std::string chemin = a.chemin();
    const auto t = sans_privileges([&] { return decrire(appliquer_action(Supprimer{}, chemin, {})); });
    fs::permissions(a.natif("verrou/ferme"), fs::perms::owner_all);
    if (!t) GTEST_SKIP() << "the nobody account cannot be taken here";
    // One file deleted; one left in a folder without write right, one
    // folder that cannot be listed.
    EXPECT_EQ(*t, "1 2 2");
    EXPECT_FALSE(existe(a.natif("libre")));
    EXPECT_TRUE(existe(a.natif("verrou/coince")));
    EXPECT_TRUE(existe(a.natif("verrou/ferme/dedans")));
}

// A drive Q: of the table on the tree, and the Windows-style path of a
// place of it.
struct LecteurQ {
    Arbre a;
    test::VariableTemp table{"TOLVEX_LECTEURS", "Q:=" + fs::canonical(a.racine()).string()};
    static std::string chemin(std::string_view rel) {
        std::string s = "Q:\\" + std::string(rel);
        for (char& c : s)
            if (c == '/') c = '\\';
        return s;
    }
};

std::string texte_refus(const std::string& chemin, const std::string& lien) {
    return "refused: " + chemin + " goes through a link that no administrator made (" + lien + ")";
}

TEST(SuppressionPosix, LienDUnAutreCompteSurLeCheminDuDepart) {
    // Another account's link at the start or on the way to it refuses the
    // action, nothing touched; the same link owned by root is followed.
    struct Cas {
        const char* lien;
        const char* cible;  // in the outside tree
        const char* depart;
        std::uint64_t fichiers_suivi;
        bool dehors_touche_suivi;
    } const cas[] = {
        {"lien", "sous", "lien", 10, true},                // the start folder itself
        {"w/sub", "", "w/sub/precieux-0", 1, true},       // the folder of a single file
        {"w/sub", "", "w/sub/sous", 10, true},            // a folder on the way
        {"w/x/lien", "sous", "w/x/lien/precieux-3", 1, true},
        {"f", "precieux-2", "f", 1, false},               // a single file: the link itself goes
    };
    Langue l(true);
    for (const auto& c : cas) {
        for (const uid_t proprietaire : {personne, uid_t{0}}) {
            Dehors dehors;
            LecteurQ q;
            const fs::path lien = q.a.natif(c.lien);
            fs::create_directories(lien.parent_path());
            fs::create_symlink(dehors.a.natif(c.cible), lien);
            if (::lchown(lien.c_str(), proprietaire, proprietaire) != 0) GTEST_SKIP() << "lchown needs root";
            const auto r = appliquer_action(Supprimer{}, LecteurQ::chemin(c.depart), {});
            if (proprietaire == personne) {
                ASSERT_FALSE(r.ok()) << c.depart;
                EXPECT_EQ(r.erreur(), texte_refus(LecteurQ::chemin(c.depart), LecteurQ::chemin(c.lien)));
                EXPECT_EQ(dehors.manques(), "") << c.depart;
                EXPECT_TRUE(fs::is_symlink(lien));
            } else {
                ASSERT_TRUE(r.ok()) << c.depart << " " << r.erreur();
                EXPECT_EQ(r.valeur().fichiers, c.fichiers_suivi) << c.depart;
                EXPECT_EQ(dehors.manques().empty(), !c.dehors_touche_suivi) << c.depart;
            }
        }
    }
}

TEST(SuppressionPosix, LienDUnAutreCompteEnFrancaisEtPourCargo) {
    Dehors dehors;
    LecteurQ q;
    q.a.dossier("p");
    fs::create_directory_symlink(dehors.a.natif(), q.a.natif("p/t"));
    std::ofstream(dehors.a.natif("Cargo.toml")) << "[package]";
    if (::lchown(q.a.natif("p/t").c_str(), personne, personne) != 0) GTEST_SKIP() << "lchown needs root";
    Langue l(false);
    const auto r = appliquer_action(Supprimer{"*", 3, 0}, "Q:\\p\\t", {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erreur(),
              "refusé : Q:\\p\\t passe par un lien que l'administrateur n'a pas créé (Q:\\p\\t)");
    // cargo would clean what the manifest's folder holds: its manifest is
    // opened as a start is.
    Doublures d;
    d.ajouter("cargo");
    const auto c = appliquer_action(CargoClean{}, "Q:\\p\\t\\target", {});
    ASSERT_FALSE(c.ok());
    EXPECT_EQ(c.erreur(), "refusé : Q:\\p\\t\\Cargo.toml passe par un lien que l'administrateur n'a pas créé (Q:\\p\\t)");
    EXPECT_EQ(dehors.manques(), "");
    ASSERT_EQ(::lchown(q.a.natif("p/t").c_str(), 0, 0), 0);
    const auto suivi = appliquer_action(CargoClean{}, "Q:\\p\\t\\target", {});
    ASSERT_TRUE(suivi.ok()) << suivi.erreur();
    EXPECT_NE(suivi.valeur().sortie.find("[--manifest-path]"), std::string::npos) << suivi.valeur().sortie;
}

TEST(SuppressionPosix, LienDuCompteQuiNettoie) {
    // A process that is not root follows its own account's links and
    // root's, and refuses those of any other account.
    Arbre cible;
    for (const char* n : {"a", "b", "c"}) {
        fs::permissions(cible.dossier(n), fs::perms::all);
        cible.fichier(std::string(n) + "/f", 2);
    }
    Arbre a;
    fs::permissions(a.natif(), fs::perms::all);
    const struct {
        const char* nom;
        uid_t proprietaire;
    } liens[] = {{"a", personne}, {"b", 0}, {"c", personne - 1}};
    for (const auto& l : liens) {
        fs::create_directory_symlink(cible.natif(l.nom), a.natif(l.nom));
        if (::lchown(a.natif(l.nom).c_str(), l.proprietaire, l.proprietaire) != 0) GTEST_SKIP() << "lchown needs root";
    }
    Langue langue(true);
    const auto t = sans_privileges([&] {
        std::string s;
        for (const auto& l : liens) s += decrire(appliquer_action(Supprimer{}, a.chemin(l.nom), {})) + ";";
        return s;
    });
    if (!t) GTEST_SKIP() << "the nobody account cannot be taken here";
    EXPECT_EQ(*t, "1 2 0;1 2 0;erreur " + texte_refus(a.chemin("c"), a.chemin("c")) + ";");
    EXPECT_TRUE(existe(cible.natif("c/f")));
}

TEST(SuppressionPosix, EchangeDUnDossierAvecUnLienAutourDUnFichierSeul) {
    // Another thread exchanges the folder of a single file with another
    // account's link to the outside, as fast as it can, while the file is
    // cleaned again and again: each clean-up deletes the file inside or is
    // refused, and the file outside stays.
    Dehors dehors;
    std::ofstream(dehors.a.natif("MEMORY.DMP"), std::ios::binary) << "garde";
    LecteurQ q;
    q.a.fichier("w/sub/MEMORY.DMP", 0);
    const fs::path sub = q.a.natif("w/sub"), lien = q.a.natif("w/lien");
    fs::create_directory_symlink(dehors.a.natif(), lien);
    if (::lchown(lien.c_str(), personne, personne) != 0) GTEST_SKIP() << "lchown needs root";
    // The file inside is made again through the folder's own descriptor,
    // wherever its name stands by then.
    const int reel = ::open(sub.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(reel, 0);
    std::atomic<bool> fin{false};
    std::thread attaquant([&] {
        while (!fin.load()) ::renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, lien.c_str(), RENAME_EXCHANGE);
    });
    const std::string chemin = LecteurQ::chemin("w/sub/MEMORY.DMP");
    const std::string refus = texte_refus(chemin, LecteurQ::chemin("w/sub"));
    Langue l(true);
    std::string inattendu;
    for (int essai = 0; essai < 600 && inattendu.empty(); ++essai) {
        const int f = ::openat(reel, "MEMORY.DMP", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (f >= 0) ::close(f);
        const auto r = appliquer_action(Supprimer{}, chemin, {});
        if (r.ok() ? r.valeur() != ResultatAction{"", 1, 0, 0} : r.erreur() != refus) inattendu = decrire(r);
        if (contenu(dehors.a.natif("MEMORY.DMP")) != "garde") inattendu = "the outside file went";
    }
    fin.store(true);
    attaquant.join();
    ::close(reel);
    EXPECT_EQ(inattendu, "");
    EXPECT_EQ(contenu(dehors.a.natif("MEMORY.DMP")), "garde");
    EXPECT_EQ(dehors.manques(), "");
}

// Removes the folder nom of the folder parent and all it holds, each level
// reached through the one above: a deep tree's paths are too long for the
// system.
void retirer_profond(int parent, const char* nom) {
    const int fd = ::openat(parent, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        DIR* d = ::fdopendir(fd);
        std::vector<std::string> noms;
        while (const dirent* e = d ? ::readdir(d) : nullptr)
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) noms.emplace_back(e->d_name);
        for (const auto& n : noms)
            if (::unlinkat(fd, n.c_str(), 0) != 0) retirer_profond(fd, n.c_str());
        if (d) ::closedir(d);
    }
    ::unlinkat(parent, nom, AT_REMOVEDIR);
}

std::uint64_t kio_de_status(const std::string& champ) {
    std::ifstream in("/proc/self/status");
    for (std::string ligne; std::getline(in, ligne);)
        if (ligne.rfind(champ + ":", 0) == 0) return std::stoull(ligne.substr(champ.size() + 1));
    return 0;
}

// f run on a thread of its own whose stack is taille bytes.
template <class F>
void sur_une_petite_pile(std::size_t taille, F f) {
    pthread_attr_t attributs;
    ::pthread_attr_init(&attributs);
    ::pthread_attr_setstacksize(&attributs, taille);
    pthread_t fil;
    const int cree = ::pthread_create(
        &fil, &attributs,
        [](void* p) -> void* {
            (*static_cast<F*>(p))();
            return nullptr;
        },
        &f);
    ::pthread_attr_destroy(&attributs);
    if (cree == 0) ::pthread_join(fil, nullptr);
}

TEST(SuppressionPosix, ArbreProfondEnMemoireLineaire) {
    // 2000 levels of 255-byte names: half a megabyte of path at the bottom.
    // The walk runs in a child whose peak of resident memory is reset first,
    // so that only the clean-up counts, on a thread with a stack of 256 KiB
    // (a Windows thread has 1 or 2 MiB), which a walk whose stack grew with
    // the depth would overrun. The child starts with the soft limit of 1024
    // descriptors that most systems give.
    if (!(std::ofstream("/proc/self/clear_refs") << "5")) GTEST_SKIP() << "the peak of resident memory cannot be reset here";
    constexpr int niveaux = 2000;
    struct rlimit descripteurs;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &descripteurs), 0);
    if (descripteurs.rlim_max != RLIM_INFINITY && descripteurs.rlim_max < niveaux + 100)
        GTEST_SKIP() << "the hard limit of descriptors is below the depth";
    const std::string nom(255, 'n');
    Arbre a;
    int fd = ::open(a.natif().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < niveaux; ++i) {
        ASSERT_EQ(::mkdirat(fd, nom.c_str(), 0755), 0) << i;
        const int sous = ::openat(fd, nom.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(sous, 0) << i;
        fd = sous;
        if (i % 500 == 499) ::close(::openat(fd, "f", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    ::close(fd);
    const std::string chemin = a.chemin();
    // An exclusion that matches nothing: the lower-cased path is kept too.
    const std::vector<std::string> exclus = {minuscules(a.chemin("autre"))};
    const auto t = dans_un_enfant(nullptr, [&] {
        struct rlimit habituel = descripteurs;
        if (habituel.rlim_cur == RLIM_INFINITY || habituel.rlim_cur > 1024) habituel.rlim_cur = 1024;
        ::setrlimit(RLIMIT_NOFILE, &habituel);
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::uint64_t avant = kio_de_status("VmRSS");
        std::string decrit = "pas lancé";
        sur_une_petite_pile(256 * 1024, [&] { decrit = decrire(appliquer_action(Supprimer{}, chemin, exclus)); });
        const std::uint64_t pic = kio_de_status("VmHWM");
        return decrit + " " + std::to_string(pic > avant ? (pic - avant) / 1024 : 0);
    });
    const int racine = ::open(a.natif().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    retirer_profond(racine, nom.c_str());
    ::close(racine);
    ASSERT_TRUE(t) << "the clean-up's process died";
    std::istringstream lu(*t);
    std::string fichiers, octets, echecs;
    std::uint64_t mib = 0;
    lu >> fichiers >> octets >> echecs >> mib;
    EXPECT_EQ(fichiers + " " + octets + " " + echecs, "4 0 0");
    EXPECT_LT(mib, 64u);
}

}  // namespace
}  // namespace tolvex::essai_menage
