// Failures of the system under the data files, made for real: writes
// refused under a file-size limit, a reader short of memory under an
// address-space limit, and links planted in the data folder.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "aide/donnees_temp.hpp"
#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"

using namespace tolvex;

namespace {

class DonneesSysteme : public test::FichiersDonneesTest {};

Releve releve(std::uint64_t libre) { return Releve{"2026-01-01T00:00:00+01:00", libre, 1000, 1.5, {{"C:\\", 900}}}; }

// While it lives, every write that would make a file grow fails with
// EFBIG, as a full disk fails it with ENOSPC.
class FichiersBornes {
public:
    FichiersBornes() {
        getrlimit(RLIMIT_FSIZE, &avant_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = avant_;
        r.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FichiersBornes() {
        setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, signal_);
    }
    FichiersBornes(const FichiersBornes&) = delete;
    FichiersBornes& operator=(const FichiersBornes&) = delete;

private:
    rlimit avant_{};
    void (*signal_)(int) = nullptr;
};

}  // namespace

TEST_F(DonneesSysteme, EcritureRefuseeRetireLeTemporaireEtGardeLAncien) {
    ASSERT_TRUE(enregistrer_json("catalogue.json", FichierPerso{{}, {"C:\\a"}}));
    ASSERT_TRUE(ajouter_releve("C:", releve(1)));
    const std::string catalogue = lire("catalogue.json");
    const std::string historique = lire("historique-C.json");
    const std::string refus = texte_erreur_systeme(EFBIG);
    {
        FichiersBornes bornes;
        const auto c = enregistrer_json("catalogue.json", FichierPerso{{}, {"C:\\b"}});
        const auto h = ajouter_releve("C:", releve(2));
        ASSERT_FALSE(c);
        EXPECT_EQ(c.erreur(), refus);
        ASSERT_FALSE(h);
        EXPECT_EQ(h.erreur(), refus);
    }

    EXPECT_EQ(lire("catalogue.json"), catalogue);
    EXPECT_EQ(lire("historique-C.json"), historique);
    for (const char* tmp : {"catalogue.json.tmp", "historique-C.json.tmp"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(fichier(tmp)))) << tmp;
    // Writes allowed again: the next save goes through.
    ASSERT_TRUE(ajouter_releve("C:", releve(3)));
    EXPECT_EQ(charger_historique("C:").size(), 2u);
}

TEST_F(DonneesSysteme, MemoireEpuiseeEnLisantCommeFichierInvalide) {
    // Under the size bound, but the parsed tree needs far more memory than
    // the limit leaves: the child's reader must come back with the default.
    std::string texte = "{\"inconnu\": [";
    while (texte.size() < (12u << 20)) texte += "[],";
    texte += "[]], \"langue\": \"fr\"}";
    ecrire("reglages.json", texte);
    EXPECT_EXIT(
        {
            rlimit r{};
            getrlimit(RLIMIT_AS, &r);
            // What the program has mapped now, plus a margin smaller than the tree.
            long pages = 0;
            if (FILE* f = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
                std::fclose(f);
            }
            r.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (160u << 20);
            setrlimit(RLIMIT_AS, &r);
            const Reglages lu = charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), Reglages{});
            std::_Exit(lu == Reglages{} ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // With memory enough it is no invalid file: the bound is far above it.
    EXPECT_EQ(charger_reglages().langue, "fr");
}

TEST_F(DonneesSysteme, LienAuNomTemporaireJamaisSuivi) {
    // A file outside the data folder, and a link to it planted at the
    // temporary name of each save.
    const std::filesystem::path dehors = temp.natif() / "dehors";
    std::filesystem::create_directories(dehors);
    const struct {
        std::string nom;
        std::function<Resultat<void>()> sauver;
        void (*planter)(const std::filesystem::path& cible, const std::filesystem::path& lien);
        bool cible_absente;  // a link to a file not there yet
    } cas[] = {
        {"reglages.json", [] { return enregistrer_reglages(Reglages{.langue = "en"}); },
         [](const auto& c, const auto& l) { std::filesystem::create_symlink(c, l); }, false},
        {"reglages.json", [] { return enregistrer_reglages(Reglages{.langue = "en"}); },
         [](const auto& c, const auto& l) { std::filesystem::create_hard_link(c, l); }, false},
        {"reglages.json", [] { return enregistrer_reglages(Reglages{.langue = "en"}); },
         [](const auto& c, const auto& l) { std::filesystem::create_symlink(c, l); }, true},
        {"historique-C.json", [] { return ajouter_releve("C:", releve(5)); },
         [](const auto& c, const auto& l) { std::filesystem::create_symlink(c, l); }, false},
        {"historique-C.json", [] { return ajouter_releve("C:", releve(5)); },
         [](const auto& c, const auto& l) { std::filesystem::create_hard_link(c, l); }, false},
    };
    int n = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom + " case " + std::to_string(n));
        const std::filesystem::path victime = dehors / ("victime-" + std::to_string(n++));
        if (!c.cible_absente) std::ofstream(victime, std::ios::binary) << "intact";
        std::filesystem::create_directories(fichier(c.nom).parent_path());
        c.planter(victime, fichier(c.nom + ".tmp"));
        ASSERT_TRUE(c.sauver());
        if (c.cible_absente)
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(victime)));
        else
            EXPECT_EQ(test::lire_tout(victime), "intact");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(fichier(c.nom))));
        EXPECT_EQ(std::filesystem::hard_link_count(fichier(c.nom)), 1u);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(fichier(c.nom + ".tmp"))));
    }
    EXPECT_EQ(charger_reglages().langue, "en");
    EXPECT_EQ(charger_historique("C:").size(), 2u);
}

TEST_F(DonneesSysteme, NomListeAvecBarreInverseJamaisJoint) {
    // On POSIX a name may hold "\\", which the program's paths read as a
    // separator: each of these names would lead to a file outside.
    const std::filesystem::path victime_tmp = temp.natif() / "victime.tmp";
    const std::filesystem::path victime_txt = temp.natif() / "victime.txt";
    for (const auto& v : {victime_tmp, victime_txt}) ecrire_ancien(v, "intact");
    // A folder named like a copy, and a copy name going through it.
    const std::string passage = "reglages.json.illisible-20200101-000000";
    std::filesystem::create_directories(fichier(passage));
    for (const std::string& nom : {std::string("..\\victime.tmp"), passage + "\\..\\..\\victime.txt"})
        ecrire_ancien(fichier(nom), "leurre");
    retirer_temporaires_abandonnes();
    EXPECT_EQ(test::lire_tout(victime_tmp), "intact");
    // Enough damaged saves for the oldest copies to be pruned.
    for (int i = 1; i <= 4; ++i) {
        ecrire("reglages.json", "abime " + std::to_string(i));
        (void)charger_reglages();
        ASSERT_TRUE(enregistrer_reglages(Reglages{}));
    }
    EXPECT_EQ(test::lire_tout(victime_txt), "intact");
}

TEST_F(DonneesSysteme, DossierDeDonneesEnLienJamaisNettoye) {
    // The data folder is a link to another folder: what that one holds is
    // not the program's.
    const std::filesystem::path ailleurs = temp.natif() / "ailleurs";
    for (const char* nom : {"reglages.json.tmp", "historique-C.json.tmp"}) ecrire_ancien(ailleurs / nom, nom);
    std::filesystem::create_directory_symlink(ailleurs, temp.natif() / "Tolvex");
    retirer_temporaires_abandonnes();
    EXPECT_EQ(test::lire_tout(ailleurs / "reglages.json.tmp"), "reglages.json.tmp");
    EXPECT_EQ(test::lire_tout(ailleurs / "historique-C.json.tmp"), "historique-C.json.tmp");
}
