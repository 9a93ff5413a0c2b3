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

}  // namespace tolvex::ui
