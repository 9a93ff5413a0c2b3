/*
 * Feeds a real window through its Win32 message queue, so that several input events are already
 * waiting when it next handles messages. Each helper casts the opaque handle to an HWND and
 * reports failed calls as test expectations. The true returned at the end therefore says that
 * posting exists here, not that each post succeeded.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "aide/wine.hpp"
#include "ui/natif_test.hpp"

namespace tolvex::ui {

// Windows always has one; Wine only when an X display is given.
bool affichage_disponible() {
    if (!test::sous_wine()) return true;
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

void verifier_poignee(void* poignee) {
    ASSERT_NE(poignee, nullptr);
    EXPECT_EQ(FindWindowW(nullptr, L"Tolvex"), static_cast<HWND>(poignee));
}

bool poster_clics_rapides(void* poignee, int x, int y, int clics) {
    const auto hwnd = static_cast<HWND>(poignee);
    POINT ecran{x, y};
    EXPECT_TRUE(ClientToScreen(hwnd, &ecran));
    EXPECT_TRUE(SetCursorPos(ecran.x, ecran.y));
    // The pointer is read back because the real cursor uses screen coordinates while the posted
    // messages carry client ones; both must name the same point.
    POINT lu{};
    EXPECT_TRUE(GetCursorPos(&lu));
    EXPECT_EQ(lu.x, ecran.x);
    EXPECT_EQ(lu.y, ecran.y);
    const LPARAM position = MAKELPARAM(x, y);
    EXPECT_TRUE(PostMessageW(hwnd, WM_MOUSEMOVE, 0, position));
    for (int i = 0; i < clics; ++i) {
        EXPECT_TRUE(PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, position));
        EXPECT_TRUE(PostMessageW(hwnd, WM_LBUTTONUP, 0, position));
    }
    return true;
}

bool poster_effacements_rapides(void* poignee, const char* avant, int effacements, const char* apres) {
    const auto hwnd = static_cast<HWND>(poignee);
    const auto caracteres = [&](const char* texte) {
        // Sends one WM_CHAR per byte up to the terminating zero, so the texts must be ASCII.
        for (const char* c = texte; *c; ++c) EXPECT_TRUE(PostMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(*c), 1));
    };
    caracteres(avant);
    // The repeat count and scan code as a keyboard gives them; bits 30 and
    // 31 set on the release.
    const LPARAM appui = 1 | static_cast<LPARAM>(MapVirtualKeyW(VK_BACK, MAPVK_VK_TO_VSC)) << 16;
    for (int i = 0; i < effacements; ++i) {
        EXPECT_TRUE(PostMessageW(hwnd, WM_KEYDOWN, VK_BACK, appui));
        EXPECT_TRUE(PostMessageW(hwnd, WM_KEYUP, VK_BACK, appui | LPARAM{3} << 30));
    }
    caracteres(apres);
    return true;
}

}  // namespace tolvex::ui
