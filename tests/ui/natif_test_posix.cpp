/*
 * Outside Windows, a display exists when DISPLAY is non-empty, and both posting helpers return
 * false so callers can tell nothing was sent.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/natif_test.hpp"

namespace tolvex::ui {

bool affichage_disponible() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

void verifier_poignee(void* poignee) { EXPECT_EQ(poignee, nullptr); }

bool poster_clics_rapides(void*, int, int, int) { return false; }

bool poster_effacements_rapides(void*, const char*, int, const char*) { return false; }

}  // namespace tolvex::ui
