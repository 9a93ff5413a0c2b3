// Windows: the fallbacks are the files of the fonts folder, nothing more.
#include <gtest/gtest.h>

#include "commun/chemin.hpp"
#include "theme/theme.hpp"

using namespace tolvex;
using namespace tolvex::theme;

TEST(SecoursWindows, LesFichiersDuDossierDesPolicesSeuls) {
    EXPECT_TRUE(fichiers_secours_systeme(std::vector<char32_t>{U'あ'}).empty());
    const auto fichiers = fichiers_secours("C:\\Windows\\Fonts", std::vector<char32_t>{U'あ'});
    std::vector<std::filesystem::path> attendus;
    // The request is for one kana, yet five files are expected: the list is not narrowed to those
    // that hold it. Its order counts too, since whole vectors are compared.
    for (const char* f : {"seguisym.ttf", "seguiemj.ttf", "YuGothM.ttc", "msyh.ttc", "malgun.ttf"})
        attendus.push_back(chemin_natif(joindre_chemin("C:\\Windows\\Fonts", f)));
    EXPECT_EQ(fichiers, attendus);
}
