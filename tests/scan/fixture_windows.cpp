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

}  // namespace tolvex::essai
