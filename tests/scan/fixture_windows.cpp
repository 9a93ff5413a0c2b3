#include <windows.h>

#include <gtest/gtest.h>

#include "fixture.hpp"

namespace tolvex::essai {

fs::path base_fixtures() {
    // Under Wine, Z: is the Unix root: the fixtures then lie where the POSIX
    // build puts them.
    std::error_code ec;
    if (fs::is_directory(L"Z:\\tmp", ec)) return L"Z:\\tmp";
    return fs::temp_directory_path();
}

std::size_t pile_du_fil() {
    ULONG_PTR bas = 0, haut = 0;
    GetCurrentThreadStackLimits(&bas, &haut);
    return haut - bas;
}

}  // namespace tolvex::essai
