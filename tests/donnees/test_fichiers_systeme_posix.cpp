// Failures of the system under the data files, made for real: a full disk
// through /dev/full, and a reader short of memory under an address-space
// limit.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "aide/donnees_temp.hpp"
#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"

using namespace tolvex;

namespace {

class DonneesSysteme : public test::FichiersDonneesTest {};

Releve releve(std::uint64_t libre) { return Releve{"2026-01-01T00:00:00+01:00", libre, 1000, 1.5, {{"C:\\", 900}}}; }

}  // namespace

TEST_F(DonneesSysteme, DisquePleinRetireLeTemporaireEtGardeLAncien) {
    ASSERT_TRUE(enregistrer_json("catalogue.json", FichierPerso{{}, {"C:\\a"}}));
    ASSERT_TRUE(ajouter_releve("C:", releve(1)));
    const std::string catalogue = lire("catalogue.json");
    const std::string historique = lire("historique-C.json");
    const std::string plein = texte_erreur_systeme(ENOSPC);
    // Every write to the temporary file ends with "no space left".
    for (const char* tmp : {"catalogue.json.tmp", "historique-C.json.tmp"})
        std::filesystem::create_symlink("/dev/full", fichier(tmp));

    const auto c = enregistrer_json("catalogue.json", FichierPerso{{}, {"C:\\b"}});
    ASSERT_FALSE(c);
    EXPECT_EQ(c.erreur(), plein);
    const auto h = ajouter_releve("C:", releve(2));
    ASSERT_FALSE(h);
    EXPECT_EQ(h.erreur(), plein);

    EXPECT_EQ(lire("catalogue.json"), catalogue);
    EXPECT_EQ(lire("historique-C.json"), historique);
    for (const char* tmp : {"catalogue.json.tmp", "historique-C.json.tmp"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(fichier(tmp)))) << tmp;
    // Space again: the next save goes through.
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
