#pragma once
// Frames of a real ImGui context without a window: the theme's fonts, a
// display of a chosen size, and the mouse and keys where a test puts them.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "theme/theme.hpp"

namespace tolvex::test {

// A current context over a 1180 x 800 display, the theme's fonts built;
// keys and mouse are left to the caller.
inline ImGuiContext* creer_contexte_essai() {
    ImGuiContext* contexte = ImGui::CreateContext();
    theme::installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1180, 800);
    io.DeltaTime = 0.1f;
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int l = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &l, &h);
    return contexte;
}

class TrameImGui : public ::testing::Test {
protected:
    void SetUp() override {
        contexte_ = creer_contexte_essai();
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Tab] = touche_tab;
        io.KeyMap[ImGuiKey_Enter] = touche_entree;
        io.MousePos = ImVec2(-1, -1);
    }
    void TearDown() override { ImGui::DestroyContext(contexte_); }

    static void afficheur(float largeur, float hauteur) { ImGui::GetIO().DisplaySize = ImVec2(largeur, hauteur); }

    // One whole frame of dessin.
    static void trame(const std::function<void()>& dessin) {
        ImGui::NewFrame();
        dessin();
        ImGui::Render();
    }
    // One frame of dessin inside a full-window panel without padding.
    static void trame_panneau(const std::function<void()>& dessin) {
        trame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin("##essai", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ImGui::PopStyleVar();
            dessin();
            ImGui::End();
        });
    }

    static void souris(float x, float y) { ImGui::GetIO().MousePos = ImVec2(x, y); }
    // Pressed in one frame, released in the next: a click as ImGui sees it.
    static void cliquer(float x, float y, const std::function<void()>& une_trame) {
        souris(x, y);
        ImGui::GetIO().MouseDown[0] = true;
        une_trame();
        ImGui::GetIO().MouseDown[0] = false;
        une_trame();
    }
    static void touche(int t, const std::function<void()>& une_trame) {
        ImGui::GetIO().KeysDown[t] = true;
        une_trame();
        ImGui::GetIO().KeysDown[t] = false;
        une_trame();
    }
    static void taper(std::string_view texte, const std::function<void()>& une_trame) {
        for (char c : texte) {
            ImGui::GetIO().AddInputCharacter(static_cast<unsigned char>(c));
            une_trame();
        }
    }

    // The window drawn last frame whose name ends with nom ("##central" for
    // the child of the same name).
    static ImGuiWindow* fenetre(std::string_view nom) {
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
            const std::string_view n = w->Name;
            if (w->Active && n.size() >= nom.size() && n.find(nom) != std::string_view::npos) return w;
        }
        return nullptr;
    }
    // The grid drawn last frame by ImGui::BeginTable(id) right in window w.
    static ImGuiTable* grille(ImGuiWindow* w, const char* id) { return w ? ImGui::TableFindByID(w->GetID(id)) : nullptr; }
    // Whether a hover text is shown.
    static bool bulle_visible() {
        const ImGuiWindow* w = fenetre("##Tooltip_");
        return w && !w->Hidden;
    }

    static constexpr int touche_tab = 1, touche_entree = 2;
    ImGuiContext* contexte_ = nullptr;
};

}  // namespace tolvex::test
