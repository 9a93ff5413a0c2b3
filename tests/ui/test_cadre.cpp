// The frame's bars drawn in a real ImGui context without a window: the
// heights they take, whatever they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <imgui.h>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "commun/chemin.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"

using namespace tolvex;

namespace {

// The history file a tab click reads comes from a folder of its own.
const auto* const donnees = ::testing::AddGlobalTestEnvironment(new test::DonneesTemp);

// One ImGui frame over a 1180 x 800 display, inside a full-window panel.
class Trame : public ::testing::Test {
protected:
    void SetUp() override {
        contexte_ = ImGui::CreateContext();
        theme::installer_theme(contexte_);
        ImGui::SetCurrentContext(contexte_);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1180, 800);
        io.DeltaTime = 0.1f;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int l = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &l, &h);
    }
    void TearDown() override { ImGui::DestroyContext(contexte_); }

    // The height that afficher_barre_onglets takes in the panel.
    float hauteur_barre_onglets(Application& app) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("##essai", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ImGui::PopStyleVar();
        const float haut = ImGui::GetCursorScreenPos().y;
        afficher_barre_onglets(app);
        const float bas = ImGui::GetCursorScreenPos().y;
        ImGui::End();
        ImGui::EndFrame();
        return bas - haut;
    }

    ImGuiContext* contexte_ = nullptr;
};

Application application(std::vector<std::string> actifs, std::string lecteur) {
    Application app;
    app.lecteur = std::move(lecteur);
    for (std::string& l : actifs) app.reglages.lecteurs.push_back(ReglageLecteur{std::move(l), true, 10, {}});
    return app;
}

}  // namespace

TEST_F(Trame, LaBarreDOngletsGardeLaHauteurDesOngletsAvecOuSansSelecteur) {
    struct Cas {
        std::vector<std::string> actifs;
        std::string lecteur;
        const char* quoi;
    };
    const Cas cas[] = {
        {{"C:"}, "C:", "one drive, no selector"},
        {{"C:", "D:"}, "C:", "two drives"},
        {{"C:"}, "E:", "the selected drive added to the list"},
        {{"C:", "D:", "E:"}, "D:", "three drives"},
    };
    for (const Cas& c : cas) {
        Application app = application(c.actifs, c.lecteur);
        // The tabs are 38 high and the bar has no inner margin above or below.
        EXPECT_FLOAT_EQ(hauteur_barre_onglets(app), 38.0f) << c.quoi;
    }
}
