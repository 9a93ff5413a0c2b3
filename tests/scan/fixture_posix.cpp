#include <gtest/gtest.h>

#include "fixture.hpp"

namespace tolvex::essai {

fs::path base_fixtures() { return fs::temp_directory_path(); }

}  // namespace tolvex::essai
