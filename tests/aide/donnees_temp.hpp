#pragma once
// Data folders of their own (APPDATA): for a whole test program, or for
// each test with helpers to read and write its files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "aide/dossier_temp.hpp"
#include "commun/chemin.hpp"

namespace tolvex::test {

// The whole content of a file; empty when it cannot be read.
inline std::string lire_tout(const std::filesystem::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Registered with ::testing::AddGlobalTestEnvironment.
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

// A fixture whose data folder is fresh for each test. The file named at
// construction is the one fichier(), lire() and ecrire(contenu) work on.
class FichiersDonneesTest : public ::testing::Test {
protected:
    explicit FichiersDonneesTest(std::string nom = {}) : nom_(std::move(nom)) {}

    DossierTemp temp;
    VariableTemp appdata{"APPDATA", temp.texte()};

    std::filesystem::path fichier(const std::string& nom) const { return temp.natif() / "Tolvex" / nom; }
    std::filesystem::path fichier() const { return fichier(nom_); }
    std::string lire(const std::string& nom) const { return lire_tout(fichier(nom)); }
    std::string lire() const { return lire(nom_); }
    void ecrire(const std::string& nom, const std::string& contenu) const {
        std::filesystem::create_directories(temp.natif() / "Tolvex");
        std::ofstream(fichier(nom), std::ios::binary) << contenu;
    }
    void ecrire(const std::string& contenu) const { ecrire(nom_, contenu); }
    // A file anywhere, last written that long ago; parents are created.
    static void ecrire_ancien(const std::filesystem::path& chemin, const std::string& contenu,
                              std::chrono::minutes age = std::chrono::minutes(5)) {
        std::filesystem::create_directories(chemin.parent_path());
        std::ofstream(chemin, std::ios::binary) << contenu;
        std::filesystem::last_write_time(chemin, std::filesystem::file_time_type::clock::now() - age);
    }

private:
    std::string nom_;
};

}  // namespace tolvex::test
