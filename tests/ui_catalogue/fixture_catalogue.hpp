#pragma once
// A data folder of its own (APPDATA) holding a real catalogue.json, and an
// analysed drive T: in the shared results, so that a save's refresh
// evaluates the catalogue against it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "aide/analyse_publiee.hpp"
#include "aide/dossier_temp.hpp"
#include "analyse/analyses.hpp"
#include "commun/chemin.hpp"
#include "donnees/catalogue.hpp"
#include "systeme/drapeaux.hpp"
#include "ui/application.hpp"

namespace tolvex::test {

class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() {
        anglais.store(false);
        mode_demo.store(false);
        app.lecteur = "T:";
    }
    ~CatalogueTest() override {
        anglais.store(false);
        mode_demo.store(false);
    }

    std::filesystem::path dossier_donnees() const { return dossier.natif() / "Tolvex"; }
    std::filesystem::path fichier() const { return dossier_donnees() / "catalogue.json"; }

    // Writes catalogue.json and loads the catalogue from it, as at start.
    void charger(const std::string& json) {
        std::filesystem::create_directories(dossier_donnees());
        std::ofstream(fichier(), std::ios::binary) << json;
        app.catalogue = charger_catalogue();
    }
    // The three personal entries A, B and C on T:.
    void charger_abc() {
        charger(R"({"coupables": [
            {"nom": "A", "type": "dossier", "chemin": "T:\\A", "seuilGo": 1},
            {"nom": "B", "type": "dossier", "chemin": "T:\\B", "seuilGo": 2, "note": "bee"},
            {"nom": "C", "type": "dossier", "chemin": "T:\\C", "seuilGo": 3}
        ], "masques": []})");
    }
    // What the file holds now, read as the next start would.
    Catalogue relu() const { return charger_catalogue(); }
    std::string contenu() const {
        std::ifstream f(fichier(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Every write of catalogue.json fails: its temporary name is a folder.
    void bloquer_ecriture() {
        std::filesystem::create_directories(dossier_donnees() / "catalogue.json.tmp" / "x");
    }

    DossierTemp dossier;
    VariableTemp appdata{"APPDATA", chemin_depuis_natif(dossier.natif())};
    AnalysePubliee analyse{"T:"};
    Application app;
};

inline std::vector<std::string> noms(const std::vector<Coupable>& liste) {
    std::vector<std::string> n;
    for (const Coupable& c : liste) n.push_back(c.nom);
    return n;
}

// The paths evaluated on the drive after the last refresh.
inline std::vector<std::string> chemins_evalues(const Application& app) {
    std::vector<std::string> c;
    for (const EtatCoupable& e : app.etats) c.push_back(e.chemin);
    return c;
}

}  // namespace tolvex::test
