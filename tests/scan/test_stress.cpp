// The parallel walk under load: several walks at once over one tree, and
// cancellation while tasks are running. Meant for ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fixture.hpp"
#include "scan/scanner.hpp"

using namespace tolvex;
using namespace tolvex::essai;

namespace {

// Shares one generated tree among the tests, since 1500 folders and 6000 files are slow to create.
// Tests must only read it: a change would spoil the sums for those that follow.
class Stress : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixture_ = new Fixture;
        // Needs the fixture first, as the tree is written into it.
        attendu_ = new ArbreGenere(generer_arbre(*fixture_, 2024, 1500, 6000));
    }
    static void TearDownTestSuite() {
        delete attendu_;
        delete fixture_;
    }
    // Static because GoogleTest makes a new Stress object for each test.
    static Fixture* fixture_;
    static ArbreGenere* attendu_;
};

Fixture* Stress::fixture_ = nullptr;
ArbreGenere* Stress::attendu_ = nullptr;

}  // namespace

TEST_F(Stress, ParcoursSimultanes) {
    constexpr int nb = 4;
    // Sized before the threads start: each writes its own slot, so no lock is needed and nothing
    // moves.
    std::vector<Analyse> resultats(nb);
    Progression partagee;
    {
        std::vector<std::thread> fils;
        for (int i = 0; i < nb; ++i)
            fils.emplace_back([&, i] { resultats[i] = scanner_lecteur(fixture_->chemin(), partagee); });
        // The results may be read only after every join.
        for (auto& t : fils) t.join();
    }
    const Attendu& total = attendu_->dossiers.at("");
    for (const Analyse& a : resultats) {
        EXPECT_EQ(sommes_de(a.arbre), attendu_->dossiers);
        EXPECT_EQ(gros_relatifs(a), attendu_->gros);
        EXPECT_TRUE(invariants_tenus(a.arbre));
    }
    EXPECT_EQ(partagee.fichiers.load(), nb * total.fichiers);
    EXPECT_EQ(partagee.octets.load(), nb * total.octets);
}

TEST_F(Stress, ArretPendantLeParcours) {
    const Attendu& total = attendu_->dossiers.at("");
    for (int essai = 0; essai < 5; ++essai) {
        Progression p;
        // Lets the stopping thread leave its loop if the walk ends before a tenth of the files,
        // 600 of 6000, is counted.
        std::atomic<bool> fini{false};
        std::thread arret([&] {
            while (p.fichiers.load() < total.fichiers / 10 && !fini.load()) std::this_thread::yield();
            p.arret = true;
        });
        const Analyse a = scanner_lecteur(fixture_->chemin(), p);
        fini = true;
        arret.join();
        // Whatever was cut off, every node still sums its children, and
        // nothing is counted twice or invented.
        EXPECT_TRUE(invariants_tenus(a.arbre));
        // Not a strict bound: the stop may come too late to cut anything.
        EXPECT_LE(a.arbre.fichiers, total.fichiers);
        EXPECT_LE(a.arbre.octets, total.octets);
        // Even when cut short, the live counters and the tree agree.
        EXPECT_EQ(p.fichiers.load(), a.arbre.fichiers);
        EXPECT_EQ(p.octets.load(), a.arbre.octets);
        EXPECT_EQ(a.illisibles, 0u);
        const auto sommes = sommes_de(a.arbre);
        for (const auto& [chemin, s] : sommes) {
            const auto it = attendu_->dossiers.find(chemin);
            ASSERT_NE(it, attendu_->dossiers.end()) << chemin;
            EXPECT_LE(s.fichiers, it->second.fichiers) << chemin;
        }
    }
}
