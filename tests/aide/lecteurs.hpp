#pragma once
// Two fixture drives for the tests of the analysis worker: drive 0 holds
// three files of 1000 bytes, drive 1 one file. Outside Windows they come
// through TOLVEX_LECTEURS as C: and D:. Under Wine, tools/lecteurs-wine.sh
// maps T: and U: onto two folders, which the fixture empties and fills.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "aide/dossier_temp.hpp"

namespace tolvex::test {

class LecteursFixture {
public:
    LecteursFixture();
    ~LecteursFixture();
    LecteursFixture(const LecteursFixture&) = delete;
    LecteursFixture& operator=(const LecteursFixture&) = delete;

    // Drive i spelled like modele ("c:" gives a lower-case letter).
    std::string lettre(int i, std::string_view modele) const;
    const std::filesystem::path& racine(int i) const { return racines_[i]; }

private:
    std::optional<DossierTemp> zero_, un_;
    std::filesystem::path racines_[2];
    char lettres_[2] = {'C', 'D'};
    std::optional<VariableTemp> table_;
};

void remplir_fixtures(const std::filesystem::path& zero, const std::filesystem::path& un);

}  // namespace tolvex::test
