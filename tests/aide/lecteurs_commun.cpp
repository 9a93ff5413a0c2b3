/*
 * The parts of the drive fixture that do not depend on the system: spelling a drive's letter and
 * filling the two folders.
 */
#include <cctype>
#include <fstream>

#include "aide/lecteurs.hpp"

namespace tolvex::test {

// Only the case of the first character of modele counts: with the letters C and D, drive 1 and
// "c:/x" give "d:/x".
std::string LecteursFixture::lettre(int i, std::string_view modele) const {
    char l = lettres_[i];
    if (!modele.empty() && std::islower(static_cast<unsigned char>(modele[0])))
        l = static_cast<char>(std::tolower(static_cast<unsigned char>(l)));
    return std::string(1, l) + std::string(modele.substr(1));
}

void remplir_fixtures(const std::filesystem::path& zero, const std::filesystem::path& un) {
    std::filesystem::create_directories(zero / "a" / "b");
    std::filesystem::create_directories(un);
    // Each stream is a temporary, closed at the end of its statement, so the sizes on disk are
    // final on return.
    std::ofstream(zero / "f1") << std::string(1000, 'x');
    std::ofstream(zero / "a" / "f2") << std::string(1000, 'x');
    std::ofstream(zero / "a" / "b" / "f3") << std::string(1000, 'x');
    std::ofstream(un / "g") << std::string(10, 'x');
}

}  // namespace tolvex::test
