// What only the Windows build can show: a file held open by another
// handle, hard links, short names, and (under Wine, whose API makes none)
// links made as POSIX links, which Wine shows as reparse points.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "aide/wine.hpp"
#include "commun/chemin.hpp"
#include "commun/outils_windows.hpp"
#include "menage/actions.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

using test::chemin_unix;
using test::lien_posix;

bool existe(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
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
        for (int i = 0; i < 10; ++i) std::ofstream(a.fichier("sous/precieux-" + std::to_string(i)), std::ios::binary) << i;
    }
    std::string manques() const {
        std::string m;
        for (int i = 0; i < 10; ++i) {
            const fs::path p = a.natif("sous/precieux-" + std::to_string(i));
            if (!existe(p) || contenu(p) != std::to_string(i)) m += " " + std::to_string(i);
        }
        return m;
    }
};

TEST(SuppressionWindows, LienDurVersUnFichierEnLectureSeuleDehors) {
    // The link inside goes; the file outside keeps its read-only attribute
    // and its content.
    Arbre dehors;
    const fs::path protege = dehors.natif("protege");
    std::ofstream(protege, std::ios::binary) << "intact";
    ASSERT_TRUE(SetFileAttributesW(protege.c_str(), FILE_ATTRIBUTE_READONLY));
    Arbre a;
    a.dossier("s");
    ASSERT_TRUE(CreateHardLinkW(a.natif("s/lien").c_str(), protege.c_str(), nullptr));
    Arbre b;
    ASSERT_TRUE(CreateHardLinkW(b.natif("seul").c_str(), protege.c_str(), nullptr));
    const auto r = appliquer_action(Supprimer{}, a.chemin(), {});
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 1, 6, 0}));
    const auto f = appliquer_action(Supprimer{}, b.chemin("seul"), {});
    ASSERT_TRUE(f.ok()) << f.erreur();
    EXPECT_FALSE(existe(a.natif("s/lien")));
    EXPECT_FALSE(existe(b.natif("seul")));
    const DWORD attributs = GetFileAttributesW(protege.c_str());
    ASSERT_NE(attributs, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributs & FILE_ATTRIBUTE_READONLY) << attributs;
    EXPECT_EQ(contenu(protege), "intact");
    SetFileAttributesW(protege.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SuppressionWindows, NomCourtDUnDossierProtege) {
    Arbre a;
    a.fichier("Dossier du système/garde.dll", 1);
    wchar_t court[MAX_PATH];
    const DWORD n = GetShortPathNameW(a.natif("Dossier du système").c_str(), court, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) GTEST_SKIP() << "no short names on this volume";
    std::string donne = chemin_depuis_natif(fs::path(std::wstring(court, n)));
    if (donne == a.chemin("Dossier du système")) GTEST_SKIP() << "no short names on this volume";
    test::VariableTemp windir("WINDIR", a.chemin("Dossier du système"));
    Langue l(true);
    const auto r = appliquer_action(Supprimer{}, donne, {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erreur(), "refused: protected folder (" + donne + ")");
    EXPECT_TRUE(existe(a.natif("Dossier du système/garde.dll")));
}

TEST(SuppressionWindows, FermeDeLiensLaisseLeDehorsEntier) {
    if (!test::sous_wine()) GTEST_SKIP() << "links are made as POSIX links, under Wine";
    Dehors dehors;
    Arbre a;
    a.fichier("f", 1);
    a.fichier("s/g", 2);
    const std::string d = chemin_unix(dehors.a.natif());
    ASSERT_FALSE(d.empty());
    // Links to the root of the disk or to a parent are left to the native
    // tests (see lien_posix).
    ASSERT_TRUE(lien_posix(d, a.natif("dehors")));
    ASSERT_TRUE(lien_posix(d + "/sous", a.natif("s/dehors-sous")));
    // No link to a file: Wine shows one as the file itself, and its own
    // DeleteFileW deletes the target through it.
    for (const Supprimer& action : {Supprimer{}, Supprimer{"precieux*", 0, 0}}) {
        const auto r = appliquer_action(action, a.chemin(), {});
        ASSERT_TRUE(r.ok()) << r.erreur();
        EXPECT_EQ(dehors.manques(), "") << action.motif;
    }
    EXPECT_FALSE(existe(a.natif("s/g")));
    EXPECT_TRUE(existe(a.natif("dehors")));
}

TEST(SuppressionWindows, DossierRemplaceParUnLienEnCoursDeParcours) {
    if (!test::sous_wine()) GTEST_SKIP() << "links are made as POSIX links, under Wine";
    Dehors dehors;
    Arbre a;
    a.fichier("s/f", 1);
    a.fichier("t/u/g", 1);
    const std::string d = chemin_unix(dehors.a.natif());
    ASSERT_FALSE(d.empty());
    int echanges = 0;
    crochet_avant_entree = [&](const std::string& chemin) {
        for (const std::string rel : {"s", "t/u"}) {
            if (chemin != a.chemin(rel)) continue;
            fs::rename(a.natif(rel), a.natif(rel + "-parti"));
            if (lien_posix(d, a.natif(rel))) ++echanges;
        }
    };
    const auto r = appliquer_action(Supprimer{}, a.chemin(), {});
    crochet_avant_entree = nullptr;
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(echanges, 2);
    EXPECT_EQ(dehors.manques(), "");
    // Windows tells the links on their handles (left alone); Wine opens
    // them as their targets, told apart from what the listing gave by their
    // file IDs (counted, not entered).
    EXPECT_LE(r.valeur().echecs, 2u);
    EXPECT_FALSE(existe(a.natif("t/u/g")));
    EXPECT_TRUE(existe(a.natif("s-parti/f")));
}

TEST(SuppressionWindows, FichierEnCoursDUsageCompteEtSonDossierReste) {
    Arbre a;
    a.fichier("libre/f", 2);
    a.fichier("occupe/ouvert", 3);
    a.fichier("occupe/autre", 4);
    HANDLE h = CreateFileW(a.natif("occupe/ouvert").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto r = appliquer_action(Supprimer{}, a.chemin(), {});
    CloseHandle(h);
    ASSERT_TRUE(r.ok()) << r.erreur();
    EXPECT_EQ(r.valeur(), (ResultatAction{"", 2, 6, 1}));
    EXPECT_TRUE(fs::exists(a.natif("occupe/ouvert")));
    EXPECT_FALSE(fs::exists(a.natif("occupe/autre")));
    EXPECT_FALSE(fs::exists(a.natif("libre")));
}

TEST(SuppressionWindows, FichierSeulEnCoursDUsageDonneLErreurSysteme) {
    Arbre a;
    a.fichier("ouvert", 3);
    HANDLE h =
        CreateFileW(a.natif("ouvert").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto r = appliquer_action(Supprimer{}, a.chemin("ouvert"), {});
    CloseHandle(h);
    ASSERT_FALSE(r.ok());
    // The wording is the system's; the code is ERROR_SHARING_VIOLATION.
    EXPECT_NE(r.erreur().find("(os error 32)"), std::string::npos) << r.erreur();
}

TEST(SuppressionWindows, LienDUnUtilisateurSurLeCheminDuDepart) {
    // Wine shows every file as owned by the user, and the process as
    // elevated: a link there is one that no administrator made. The link at
    // the start, on the way to it, or holding a single file refuses the
    // action, and nothing outside is touched.
    if (!test::sous_wine()) GTEST_SKIP() << "links are made as POSIX links, under Wine";
    struct Cas {
        const char* lien;
        const char* cible;  // in the outside tree
        const char* depart;
    } const cas[] = {
        {"lien", "/sous", "lien"},
        {"w/sub", "", "w/sub/sous"},
        {"w/sub", "/sous", "w/sub/precieux-4"},
    };
    for (const auto& c : cas) {
        Dehors dehors;
        Arbre a;
        a.dossier("w");
        const std::string d = chemin_unix(dehors.a.natif());
        ASSERT_FALSE(d.empty());
        ASSERT_TRUE(lien_posix(d + c.cible, a.natif(c.lien)));
        for (const bool en : {false, true}) {
            Langue l(en);
            const auto r = appliquer_action(Supprimer{}, a.chemin(c.depart), {});
            ASSERT_FALSE(r.ok()) << c.depart;
            const std::string depart = a.chemin(c.depart), lien = a.chemin(c.lien);
            EXPECT_EQ(r.erreur(), en ? "refused: " + depart + " goes through a link that no administrator made (" +
                                           lien + ")"
                                     : "refusé : " + depart + " passe par un lien que l'administrateur n'a pas créé (" +
                                           lien + ")");
        }
        EXPECT_EQ(dehors.manques(), "") << c.depart;
    }
}

TEST(SuppressionWindows, FichierSeulEtDossierParLeursDossiers) {
    // Opened name by name from the drive root: a single file, a folder, a
    // read-only file, a missing name on the way.
    Arbre a;
    a.fichier("s/t/f", 7);
    a.fichier("s/u/g", 3);
    const fs::path seule = a.fichier("s/lecture-seule", 2);
    ASSERT_TRUE(SetFileAttributesW(seule.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto f = appliquer_action(Supprimer{}, a.chemin("s/t/f"), {});
    ASSERT_TRUE(f.ok()) << f.erreur();
    EXPECT_EQ(f.valeur(), (ResultatAction{"", 1, 7, 0}));
    const auto l = appliquer_action(Supprimer{}, a.chemin("s/lecture-seule"), {});
    ASSERT_TRUE(l.ok()) << l.erreur();
    EXPECT_FALSE(existe(seule));
    Langue langue(true);
    const auto absent = appliquer_action(Supprimer{}, a.chemin("s/absent/g"), {});
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.erreur(), "path not found");
    const auto d = appliquer_action(Supprimer{}, a.chemin("s/u"), {});
    ASSERT_TRUE(d.ok()) << d.erreur();
    EXPECT_EQ(d.valeur(), (ResultatAction{"", 1, 3, 0}));
    EXPECT_TRUE(fs::is_directory(a.natif("s/u")));
    EXPECT_TRUE(existe(a.natif("s/t")));
}

}  // namespace
}  // namespace tolvex::essai_menage
