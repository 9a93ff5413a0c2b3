// Linux: the fallbacks are the installed fonts fontconfig finds for the
// characters, whatever their names. A fontconfig configuration of the
// test's own names one folder of fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <imgui.h>

#include "aide/dossier_temp.hpp"
#include "aide/police_fixture.hpp"
#include "commun/chemin.hpp"
#include "theme/theme.hpp"

using namespace tolvex;
using namespace tolvex::theme;
namespace fs = std::filesystem;

namespace {

class SecoursFontconfig : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(racine_.natif() / "polices");
        fs::create_directories(racine_.natif() / "Windows" / "Fonts");
        std::ofstream(racine_.natif() / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>"
            << (racine_.natif() / "polices").string() << "</dir>\n<cachedir>" << (racine_.natif() / "cache").string()
            << "</cachedir>\n</fontconfig>\n";
        fichier_.emplace("FONTCONFIG_FILE", (racine_.natif() / "fonts.conf").string());
    }
    fs::path poser(const char* nom, const std::vector<std::uint8_t>& octets) {
        const fs::path p = racine_.natif() / "polices" / nom;
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
        return p;
    }

    test::DossierTemp racine_;
    std::optional<test::VariableTemp> fichier_;
    test::VariableTemp windir_{"WINDIR", chemin_depuis_natif(racine_.natif() / "Windows")};
};

bool contient(const std::vector<fs::path>& l, const fs::path& p) { return std::find(l.begin(), l.end(), p) != l.end(); }

}  // namespace

TEST_F(SecoursFontconfig, LesPolicesInstalleesQuiOntLeCaractereSontTrouvees) {
    // Names neither DejaVu nor Noto: an installed font is one whatever its name.
    const fs::path kana = poser("droidfallback.ttf", test::police_fixture({U'あ', U'い'}));
    const fs::path coreen = poser("hangul-quelconque.ttf", test::police_fixture({U'한'}));
    poser("latin.ttf", test::police_fixture({U'A'}));

    EXPECT_EQ(fichiers_secours_systeme(std::vector<char32_t>{U'あ'}), std::vector<fs::path>{kana});
    // One file for what each covers of the missing ones, and no file that adds nothing.
    const auto deux = fichiers_secours_systeme(std::vector<char32_t>{U'あ', U'い', U'한'});
    EXPECT_EQ(deux.size(), 2u);
    EXPECT_TRUE(contient(deux, kana));
    EXPECT_TRUE(contient(deux, coreen));
    EXPECT_TRUE(fichiers_secours_systeme(std::vector<char32_t>{0x10FFFD}).empty());
    EXPECT_TRUE(fichiers_secours_systeme(std::vector<char32_t>{}).empty());
    // The Windows files come first, then fontconfig's.
    const auto tous = fichiers_secours(dossier_polices(), std::vector<char32_t>{U'あ'});
    ASSERT_EQ(tous.size(), 6u);
    EXPECT_EQ(tous.back(), kana);
}

TEST_F(SecoursFontconfig, UnNomJaponaisEstDessineAvecLaPoliceInstallee) {
    poser("droidfallback.ttf", test::police_fixture({U'あ', U'い'}));
    ImGuiContext* contexte = ImGui::CreateContext();
    installer_theme(contexte);
    actualiser_polices(contexte, std::vector<char32_t>{U'あ', U'い'});
    ASSERT_TRUE(attendre_polices(contexte));
    ImGui::SetCurrentContext(contexte);
    const auto cles = polices_de_l_atlas();
    EXPECT_NE(std::find(cles.begin(), cles.end(), "secours:droidfallback.ttf"), cles.end());
    for (char32_t c : {U'あ', U'い'})
        EXPECT_NE(police(Famille::Proportionnelle, 14)->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr);
    ImGui::DestroyContext(contexte);
}
