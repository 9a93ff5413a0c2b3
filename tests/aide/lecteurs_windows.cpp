/*
 * Uses the mapped drives T: and U: in place, emptying them before the fill and again at the end.
 */
#include <stdexcept>
#include <system_error>

#include "aide/lecteurs.hpp"

namespace tolvex::test {

namespace {

// Deletes what the root holds but not the root itself, which the mapping needs.
void vider(const std::filesystem::path& racine) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(racine, ec)) std::filesystem::remove_all(e.path(), ec);
}

}  // namespace

LecteursFixture::LecteursFixture() {
    lettres_[0] = 'T';
    lettres_[1] = 'U';
    racines_[0] = L"T:\\";
    racines_[1] = L"U:\\";
    for (const auto& r : racines_) {
        // The drives are checked one by one: a missing U: is found only after T: has been emptied.
        if (!std::filesystem::is_directory(r))
            throw std::runtime_error("drives T: and U: must be mapped for the tests (wine dosdevices)");
        vider(r);
    }
    remplir_fixtures(racines_[0], racines_[1]);
}

LecteursFixture::~LecteursFixture() {
    for (const auto& r : racines_) vider(r);
}

}  // namespace tolvex::test
