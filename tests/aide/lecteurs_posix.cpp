/*
 * Backs both drives with temporary folders, filled before TOLVEX_LECTEURS names them.
 */
#include "aide/lecteurs.hpp"

namespace tolvex::test {

LecteursFixture::LecteursFixture() {
    zero_.emplace();
    un_.emplace();
    racines_[0] = zero_->natif();
    racines_[1] = un_->natif();
    remplir_fixtures(racines_[0], racines_[1]);
    table_.emplace("TOLVEX_LECTEURS", "C:=" + zero_->texte() + ";D:=" + un_->texte());
}

// table_ is declared last and so destroyed first: the variable is restored before the folders go.
LecteursFixture::~LecteursFixture() = default;

}  // namespace tolvex::test
