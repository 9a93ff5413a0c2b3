#pragma once
// A data folder of its own (APPDATA) for a whole test program, registered
// with ::testing::AddGlobalTestEnvironment.
#include <gtest/gtest.h>

#include <optional>

#include "aide/dossier_temp.hpp"
#include "commun/chemin.hpp"

namespace tolvex::test {

class DonneesTemp : public ::testing::Environment {
public:
    void SetUp() override {
        dossier_.emplace();
        appdata_.emplace("APPDATA", chemin_depuis_natif(dossier_->natif()));
    }
    void TearDown() override {
        appdata_.reset();
        dossier_.reset();
    }

private:
    std::optional<DossierTemp> dossier_;
    std::optional<VariableTemp> appdata_;
};

}  // namespace tolvex::test
