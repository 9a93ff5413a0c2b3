#pragma once
// One frame over a context whose theme is installed, drawing texts of every
// family: ImGui stops at its first frame when its atlas was not built. The
// texture data is taken first, as a renderer takes it.
#include <gtest/gtest.h>

#include <imgui.h>

#include "theme/theme.hpp"

namespace tolvex::test {

inline void une_trame(ImGuiContext* contexte) {
    ImGui::SetCurrentContext(contexte);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 0.1f;
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int l = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &l, &h);
    ASSERT_NE(pixels, nullptr);
    ImGui::NewFrame();
    ImGui::TextUnformatted("Réglages ABC xyz 日本 🎬 ⛭ Ж");
    for (theme::Famille f : {theme::Famille::Gras, theme::Famille::Monospace, theme::Famille::Chiffres}) {
        theme::PolicePoussee p(f, theme::tailles_construites(f).front());
        ImGui::TextUnformatted("Réglages 日本 🎬 42 Go");
    }
    ImGui::Render();
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
}

}  // namespace tolvex::test
