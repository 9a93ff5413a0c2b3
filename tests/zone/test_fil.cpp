/*
 * Tests the zone on its own thread, with the drives of the fixture. A test posts a message to the
 * window, waits for the count of checks to rise, then reads the icon's state or the journal, so
 * nothing is compared before the zone has handled the message. Two tests use the thread started by
 * ZoneFil; the last one starts it detached and has to close it without a join.
 */
#include <gtest/gtest.h>

#include <regex>

#include "aide/dossier_temp.hpp"
#include "aide/lecteurs.hpp"
#include "aide_fil.hpp"
#include "donnees/reglages.hpp"

using namespace tolvex;
using tolvex::test::Journal;

namespace {

TEST_F(ZoneFil, CreeLIconeRepondEtSeFerme) {
    const std::string c = fixture.lettre(0, "C:");
    regler(0);
    ASSERT_NO_FATAL_FAILURE(demarrer());
    EXPECT_TRUE(test::icone_presente(zone));
    // Nothing can be below a threshold of 0, so the tooltip carries no suffix and the icon shows
    // no alert.
    EXPECT_TRUE(std::regex_match(utf16_vers_utf8(etat_icone_zone().infobulle), std::regex("Tolvex : " + c + " [0-9]+ Go")));
    EXPECT_FALSE(etat_icone_zone().alerte);

    // WM_APP + 1 after the settings changed: the drive is now below.
    regler(1'000'000);
    // Counted before the message is posted, as the balloon may come at any moment after it.
    const std::size_t ballons = etat_icone_zone().ballons.size();
    ASSERT_TRUE(poster_message_zone(zone, message_rafraichir_zone));
    ASSERT_TRUE(attendre_verifications(2));
    const EtatIconeZone e = etat_icone_zone();
    EXPECT_TRUE(std::regex_match(utf16_vers_utf8(e.infobulle),
                                 std::regex("Tolvex : " + c + " [0-9]+ Go \\(sous le seuil : " + c + "\\)")));
    EXPECT_TRUE(e.alerte);
    EXPECT_EQ(e.ballons.size(), ballons + 1);

    // The timer's message runs a check too.
    ASSERT_TRUE(poster_message_zone(zone, message_minuterie_zone, minuterie_zone));
    ASSERT_TRUE(attendre_verifications(3));
    // The drive was already below at the previous check, so this one adds no balloon.
    EXPECT_EQ(etat_icone_zone().ballons.size(), ballons + 1);

    ASSERT_TRUE(poster_message_zone(zone, message_fermer_zone));
    // Once the thread has ended, the icon must be gone and posting must fail. Joining here also
    // leaves TearDown nothing to close.
    fil.join();
    EXPECT_FALSE(test::icone_presente(zone));
    EXPECT_FALSE(etat_icone_zone().presente);
    EXPECT_FALSE(poster_message_zone(zone, message_rafraichir_zone));
}

TEST_F(ZoneFil, ClicSurLIconeOuvreLaFenetre) {
    regler(0);
    ASSERT_NO_FATAL_FAILURE(demarrer());
    struct Cas {
        std::uint32_t evenement;
        bool ouvre;
    };
    const Cas cas[] = {{evenement_selection, true},    {evenement_touche, true}, {evenement_clic_ballon, true},
                       {evenement_double_clic, true},  {0x200, false},           {0x201, false}};
    // The first check was awaited by demarrer, so the first case waits for check 2 and the sixth
    // for check 7.
    std::size_t attendues = 0, verifications = 1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.evenement);
        // The icon's identifier in the high word, as version 4 sends it.
        ASSERT_TRUE(poster_message_zone(zone, message_icone_zone, 0, static_cast<std::intptr_t>((1u << 16) | c.evenement)));
        // Messages are handled in order: once the next check ran, the event was handled.
        ASSERT_TRUE(poster_message_zone(zone, message_rafraichir_zone));
        ASSERT_TRUE(attendre_verifications(++verifications));
        if (c.ouvre) ++attendues;
        journal->lire([&](Journal& j) {
            // The journal adds up over the cases: 1, 2, 3 and 4 windows shown, then still 4 after
            // the two events that must open nothing.
            EXPECT_EQ(j.montrees.size(), attendues);
            if (!j.montrees.empty()) {
                EXPECT_EQ(j.montrees.back(), principale);
            }
            return 0;
        });
    }
}

TEST_F(ZoneFil, DemarrerZoneLanceLeFilDetache) {
    regler(0);
    // A record was published when the fixture was built, so this second one is refused and the
    // first stays in place.
    EXPECT_FALSE(publier_fenetres_zone(std::make_shared<FenetresPartagees>()));
    EXPECT_EQ(fenetres_zone(), fenetres);
    const auto debut = etat_icone_zone().verifications;
    demarrer_zone(fenetres, test::services_enregistres(journal));
    ASSERT_TRUE(test::attendre([&] { return fenetres->zone.load() != nullptr; }));
    zone = fenetres->zone.load();
    ASSERT_TRUE(test::attendre([&] { return etat_icone_zone().verifications > debut; }));
    EXPECT_TRUE(test::icone_presente(zone));
    // TearDown does nothing here, as fil was never started. The test closes the zone itself and
    // polls until posting fails, so that the detached thread's window does not reach the next
    // test.
    ASSERT_TRUE(poster_message_zone(zone, message_fermer_zone));
    EXPECT_TRUE(test::attendre([&] { return !etat_icone_zone().presente; }));
    EXPECT_TRUE(test::attendre([&] { return !poster_message_zone(zone, message_rafraichir_zone); }));
}

}  // namespace
