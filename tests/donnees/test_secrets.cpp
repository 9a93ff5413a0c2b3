/*
 * Runs the secret store through write, replace, read and delete on the machine's real vault, where
 * writing an empty value means deletion. Each test gets a random key, which the fixture deletes
 * afterwards.
 */
#include <gtest/gtest.h>

#include <random>

#include "donnees/secrets.hpp"
#include "sonde_secrets.hpp"

using namespace tolvex;

namespace {

// Keys of their own, so that a run on a developer's machine leaves the real
// channel secrets alone.
class Secrets : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp at once, so cle stays empty; TearDown still runs and relies on
        // that to leave the vault alone.
        if (auto raison = test::raison_sans_coffre()) GTEST_SKIP() << *raison;
        cle = "essai-" + std::to_string(std::random_device{}());
    }
    void TearDown() override {
        if (!cle.empty()) (void)ecrire_secret(cle, "");
    }
    std::string cle;
};

}  // namespace

TEST_F(Secrets, AllerRetourRemplacementEtSuppression) {
    EXPECT_FALSE(lire_secret(cle));
    ASSERT_TRUE(ecrire_secret(cle, "tk_Jeton é€ 123"));
    EXPECT_EQ(lire_secret(cle), "tk_Jeton é€ 123");
    ASSERT_TRUE(ecrire_secret(cle, "autre"));
    EXPECT_EQ(lire_secret(cle), "autre");
    ASSERT_TRUE(ecrire_secret(cle, ""));
    EXPECT_FALSE(lire_secret(cle));
}

TEST_F(Secrets, ClesSeparees) {
    const std::string autre = cle + "-b";
    ASSERT_TRUE(ecrire_secret(cle, "un"));
    ASSERT_TRUE(ecrire_secret(autre, "deux"));
    EXPECT_EQ(lire_secret(cle), "un");
    EXPECT_EQ(lire_secret(autre), "deux");
    // TearDown only deletes cle, so this second key must be removed here.
    EXPECT_TRUE(ecrire_secret(autre, ""));
    EXPECT_EQ(lire_secret(cle), "un");
}

TEST_F(Secrets, SupprimerUneCleJamaisEcriteReussit) {
    EXPECT_TRUE(ecrire_secret(cle + "-jamais", ""));
}

TEST_F(Secrets, ValeurVideStockeeSeLitCommeAbsente) {
    // Bypasses ecrire_secret, which would delete the entry instead of storing an empty value.
    ASSERT_TRUE(test::ecrire_secret_vide_brut(cle));
    EXPECT_FALSE(lire_secret(cle));
}
