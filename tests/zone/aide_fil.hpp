/*
 * Runs the zone's loop on a thread that the fixture owns. A test writes its settings with regler,
 * then demarrer starts the thread and returns once the zone's window is published and a first
 * check has run; TearDown closes the window and joins. Tests wait on the count of checks, measured
 * from a baseline, instead of sleeping for a fixed time.
 */
#pragma once
// The zone's thread on the fixture drives, run by the test itself so that
// it can be joined after WM_CLOSE.
#include <gtest/gtest.h>

#include <thread>

#include "aide/dossier_temp.hpp"
#include "aide/lecteurs.hpp"
#include "aide_zone.hpp"
#include "donnees/reglages.hpp"

namespace tolvex {

class ZoneFil : public ::testing::Test {
protected:
    test::DossierTemp donnees;
    test::VariableTemp appdata{"APPDATA", donnees.texte()};
    test::LecteursFixture fixture;
    std::shared_ptr<test::Journal> journal = std::make_shared<test::Journal>();
    std::shared_ptr<FenetresPartagees> fenetres = test::fenetres_du_test();
    const PoigneeFenetre principale = reinterpret_cast<PoigneeFenetre>(0x7a0);
    std::thread fil;
    PoigneeFenetre zone = nullptr;
    std::uint64_t debut = 0;

    void SetUp() override {
        anglais = false;
        fenetres->zone.store(nullptr);
        fenetres->fenetre.store(principale);
        fenetres->quitter.store(false);
        std::lock_guard v(sous_seuil_precedents().verrou);
        sous_seuil_precedents().lecteurs.clear();
    }

    void TearDown() override {
        // A test that closed the zone has already joined, and one that used demarrer_zone never
        // filled fil. Destroying a std::thread that is still joinable would end the process.
        if (fil.joinable()) {
            poster_message_zone(zone, message_fermer_zone);
            fil.join();
        }
    }

    // Drive 0 of the fixture active with this threshold, drive 1 inactive;
    // analyses and alerts are only recorded.
    void regler(std::uint64_t seuil) {
        Reglages r;
        r.lecteurs = {{fixture.lettre(0, "C:"), true, seuil, std::nullopt}, {fixture.lettre(1, "C:"), false, 10, std::nullopt}};
        r.ntfy = true;
        ASSERT_TRUE(enregistrer_reglages(r));
    }

    void demarrer() {
        // Read before the thread starts: a first check already counted in the baseline would leave
        // attendre_verifications(1) waiting for a second one.
        debut = etat_icone_zone().verifications;
        fil = std::thread(executer_zone, fenetres, test::services_enregistres(journal));
        ASSERT_TRUE(test::attendre([&] { return fenetres->zone.load() != nullptr; }));
        zone = fenetres->zone.load();
        ASSERT_TRUE(attendre_verifications(1));
    }

    bool attendre_verifications(std::uint64_t n) {
        return test::attendre([&] { return etat_icone_zone().verifications >= debut + n; });
    }
};

}  // namespace tolvex
