// What only the POSIX build can show: links, and folders that the user
// cannot list or change (the tests run as root, which no permission stops,
// so these run in a child process under the nobody account).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "menage/actions.hpp"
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

// Runs f with the rights of nobody when the tests run as root, and gives
// its text back; nullopt when the account cannot be switched.
std::optional<std::string> sans_privileges(const std::function<std::string()>& f) {
    if (::geteuid() != 0) return f();
    int tube[2];
    if (::pipe(tube) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        if (::setgid(personne) != 0 || ::setuid(personne) != 0) ::_exit(3);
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

}  // namespace
}  // namespace tolvex::essai_menage
