#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <imgui.h>

#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "theme/palette.hpp"
#include "theme/theme.hpp"

using namespace tolvex;
using namespace tolvex::theme;
namespace fs = std::filesystem;

namespace {

using Liste = std::vector<std::string>;

// A fonts folder holding the given files; each one a real font (the
// default one under another name) so that ImGui can build it.
class DossierPolices : public ::testing::Test {
protected:
    void SetUp() override {
        natif_ = fs::temp_directory_path() / ("tolvex-polices-" + std::to_string(std::random_device{}()));
        fs::create_directories(natif_);
        windir_avant_ = lire_variable("WINDIR");
    }
    void TearDown() override {
        definir_variable("WINDIR", windir_avant_.value_or(""));
        std::error_code e;
        fs::remove_all(natif_, e);
    }
    // The folder as the program spells it (a Windows-style path).
    std::string dossier() const { return chemin_depuis_natif(natif_ / "Fonts"); }
    std::string windir() const { return chemin_depuis_natif(natif_); }

    void poser(std::initializer_list<const char*> fichiers) {
        fs::create_directories(natif_ / "Fonts");
        const auto defaut = definitions_par_defaut();
        const auto& octets = defaut.donnees.at("defaut");
        for (const char* f : fichiers) {
            std::ofstream sortie(natif_ / "Fonts" / f, std::ios::binary);
            sortie.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
        }
    }

    fs::path natif_;
    std::optional<std::string> windir_avant_;
};

std::string source(ImFont* police) {
    return police && police->ConfigData ? std::string(police->ConfigData->Name) : std::string();
}

}  // namespace

TEST(Theme, DossierDesPolices) {
    EXPECT_EQ(dossier_polices(std::nullopt), "C:\\Windows\\Fonts");
    EXPECT_EQ(dossier_polices(std::string("D:\\Win")), "D:\\Win\\Fonts");
    EXPECT_EQ(dossier_polices(std::string("D:\\Win\\")), "D:\\Win\\Fonts");
    // Empty, not unset: relative to the current directory.
    EXPECT_EQ(dossier_polices(std::string()), "Fonts");
}

TEST(Theme, LesPolicesParDefautExistent) {
    const auto d = definitions_par_defaut();
    ASSERT_TRUE(d.donnees.count("defaut"));
    ASSERT_TRUE(d.donnees.count("defaut-mono"));
    EXPECT_GT(d.donnees.at("defaut").size(), 100000u);
    EXPECT_EQ(d.familles.at(Famille::Proportionnelle), Liste{"defaut"});
    EXPECT_EQ(d.familles.at(Famille::Monospace), (Liste{"defaut-mono", "defaut"}));
}

TEST_F(DossierPolices, FamillesSelonLesFichiersPresents) {
    {
        const auto d = construire_definitions(dossier());  // no folder at all
        EXPECT_EQ(d.familles.at(Famille::Proportionnelle), Liste{"defaut"});
        EXPECT_EQ(d.familles.at(Famille::Gras), Liste{"defaut"});
        EXPECT_EQ(d.familles.at(Famille::Chiffres), Liste{"defaut"});
        EXPECT_EQ(d.familles.at(Famille::Monospace), (Liste{"defaut-mono", "defaut"}));
        EXPECT_FALSE(d.donnees.count("ui"));
    }
    poser({"segoeui.ttf", "bahnschrift.ttf", "CascadiaMono.ttf"});
    {
        // Without seguisb.ttf, "gras" is the default list, without Segoe UI.
        const auto d = construire_definitions(dossier());
        EXPECT_EQ(d.familles.at(Famille::Proportionnelle), (Liste{"ui", "defaut"}));
        EXPECT_EQ(d.familles.at(Famille::Gras), Liste{"defaut"});
        EXPECT_EQ(d.familles.at(Famille::Chiffres), (Liste{"chiffres", "defaut"}));
        EXPECT_EQ(d.familles.at(Famille::Monospace), (Liste{"mono", "defaut-mono", "defaut"}));
        EXPECT_FALSE(d.donnees.count("ui-gras"));
    }
    poser({"seguisb.ttf"});
    EXPECT_EQ(construire_definitions(dossier()).familles.at(Famille::Gras), (Liste{"ui-gras", "defaut"}));
}

TEST_F(DossierPolices, InstalleLesPolicesEtLeTheme) {
    poser({"segoeui.ttf", "bahnschrift.ttf"});
    definir_variable("WINDIR", windir());
    ImGuiContext* contexte = ImGui::CreateContext();
    installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);

    // Each family at each size it is used at, first font as the files allow.
    struct Cas {
        Famille famille;
        float taille;
        const char* premiere;
    };
    const Cas cas[] = {
        {Famille::Proportionnelle, 14, "ui 14"}, {Famille::Proportionnelle, 12, "ui 12"},
        {Famille::Proportionnelle, 11, "ui 11"}, {Famille::Proportionnelle, 13, "ui 13"},
        {Famille::Gras, 18, "defaut 18"},        {Famille::Gras, 14, "defaut 14"},
        {Famille::Gras, 12, "defaut 12"},        {Famille::Chiffres, 40, "chiffres 40"},
        {Famille::Chiffres, 16, "chiffres 16"},  {Famille::Chiffres, 15, "chiffres 15"},
        {Famille::Monospace, 12, "defaut-mono 12"},
    };
    for (const auto& c : cas) {
        ImFont* f = police(c.famille, c.taille);
        ASSERT_NE(f, nullptr) << c.premiere;
        EXPECT_EQ(f->FontSize, c.taille) << c.premiere;
        EXPECT_EQ(source(f), c.premiere);
        // Every character the texts use has a glyph of its own.
        for (ImWchar g : {0x00A0, 0x202F, 0x2212, 0x2026, 0x203A, 0x00B7, 0x00AB, 0x00BB, 0x00E9, 0x00C0,
                          0x0153, 0x0152, 0x2192, 0x2265})
            EXPECT_NE(f->FindGlyphNoFallback(g), nullptr) << c.premiere << " U+" << std::hex << g;
    }
    // A size that was not built comes from the nearest one.
    EXPECT_EQ(police(Famille::Proportionnelle, 13.4f)->FontSize, 13);
    EXPECT_EQ(police(Famille::Chiffres, 30)->FontSize, 40);
    EXPECT_EQ(ImGui::GetIO().FontDefault, police(Famille::Proportionnelle, 14));

    const ImGuiStyle& s = ImGui::GetStyle();
    EXPECT_EQ(s.ItemSpacing.x, 10);
    EXPECT_EQ(s.ItemSpacing.y, 8);
    EXPECT_EQ(s.FramePadding.x, 12);
    EXPECT_EQ(s.FramePadding.y, 5);
    EXPECT_EQ(s.FrameRounding, 4);
    EXPECT_EQ(s.FrameBorderSize, 1);
    EXPECT_EQ(s.WindowBorderSize, 1);
    struct Teinte {
        ImGuiCol col;
        Couleur attendue;
    };
    const Teinte teintes[] = {
        {ImGuiCol_Text, encre},           {ImGuiCol_WindowBg, fond_panneau},
        {ImGuiCol_PopupBg, fond_fenetre}, {ImGuiCol_Border, bordure},
        {ImGuiCol_TableRowBgAlt, fond_leger}, {ImGuiCol_FrameBg, fond_extreme},
        {ImGuiCol_TextSelectedBg, fond_selection}, {ImGuiCol_Button, neutre},
        {ImGuiCol_ButtonHovered, fond_survol}, {ImGuiCol_ButtonActive, fond_presse},
    };
    for (const auto& t : teintes) {
        EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(s.Colors[t.col]), vers_imgui(t.attendue))
            << ImGui::GetStyleColorName(t.col);
    }
    ImGui::DestroyContext(contexte);
}

TEST_F(DossierPolices, SansAucunFichierLaFenetreGardeSesPolices) {
    definir_variable("WINDIR", windir());  // no Fonts folder inside
    ImGuiContext* contexte = ImGui::CreateContext();
    installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);
    EXPECT_EQ(source(police(Famille::Proportionnelle, 14)), "defaut 14");
    EXPECT_EQ(source(police(Famille::Gras, 14)), "defaut 14");
    EXPECT_EQ(source(police(Famille::Chiffres, 16)), "defaut 16");
    EXPECT_EQ(source(police(Famille::Monospace, 12)), "defaut-mono 12");
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    ImGui::DestroyContext(contexte);
}
