#include <gtest/gtest.h>

#include "commun/erreur_systeme.hpp"

using namespace tolvex;

TEST(ErreurSysteme, MessageSuiviDuCode) {
    // Code 2 is "file not found" on both platforms; the wording varies.
    const std::string texte = texte_erreur_systeme(2);
    const std::string fin = " (os error 2)";
    ASSERT_GT(texte.size(), fin.size());
    EXPECT_EQ(texte.substr(texte.size() - fin.size()), fin);
    EXPECT_NE(texte.substr(0, texte.size() - fin.size()).back(), '\n');
}
