/*
 * Checks the functions behind the history tab: the curve of free space, its scale and labels, the
 * grid of past analyses, and the cache that holds them. Points come from a file in the data folder
 * and are merged with the readings by serie_courbe; geometrie_courbe turns that series into
 * positions inside a rectangle, or into nothing when there are too few points. DonneesTemp gives
 * the file-based tests a data folder of their own and has to exist before a point is written or
 * loaded. The last test goes through historique_cache and checks when it rebuilds its contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>

#include "aide/dossier_temp.hpp"
#include "commun/chemin.hpp"
#include "donnees/fichiers.hpp"
#include "ui/vue_caches.hpp"
#include "ui/vue_historique.hpp"

using namespace tolvex;

namespace {

constexpr std::uint64_t gio = std::uint64_t{1} << 30;
const std::string nbsp = "\u00A0";

// libre is in bytes and has no default, since the curve and the grid depend on it; the total is
// the same for each reading.
Releve releve(std::string date, std::uint64_t libre, double duree_s = 3) {
    Releve r;
    r.date = std::move(date);
    r.libre = libre;
    r.total = 500 * gio;
    r.duree_s = duree_s;
    return r;
}

// Left, top, right, bottom. The plot lies 44 inside at the sides and 18 at top and bottom, so it
// runs from 144 to 856 and from 68 to 252.
const Rect graphique{100, 50, 900, 270};  // 800 by 220

// A data folder of its own.
class DonneesTemp {
public:
    // appdata_ is built from dossier_, so dossier_ has to stay declared first.
    DonneesTemp() : appdata_("APPDATA", chemin_depuis_natif(dossier_.natif())) {}

    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a test loads it; binary mode keeps line ends as given.
    void ecrire(const std::string& nom, const std::string& texte) const {
        std::ofstream(chemin_natif(joindre_chemin(trouver_dossier_donnees(), nom)), std::ios::binary) << texte;
    }

private:
    test::DossierTemp dossier_;
    test::VariableTemp appdata_;
};

// Seconds of a UTC date.
std::int64_t utc(std::int64_t annee, unsigned mois, unsigned jour, int h = 0, int m = 0) {
    return jours_depuis_civil(annee, mois, jour) * 86400 + h * 3600 + m * 60;
}

}  // namespace

TEST(VueHistorique, SerieDuFichierDePointsEtDesReleves) {
    DonneesTemp donnees;
    // The points are out of order on purpose, mix offsets, and include an entry whose date cannot
    // be read and which has to be dropped.
    donnees.ecrire("points-T.json", R"({ "points": [
        ["2024-05-03T12:00:00+02:00", 60000000000], ["pas une date", 1], ["2024-05-01T08:00:00Z", 70000000000],
        ["2024-05-08T10:00:00+02:00", 50000000000] ] })");
    // The reading at the same instant as the last point has less free space:
    // it comes first. An unparsable reading is left out of the chart.
    const std::vector<Releve> releves{releve("2024-05-08T08:00:00Z", 45000000000), releve("jamais", 2),
                                      releve("2024-05-02T00:00:00Z", 65000000000)};
    const std::vector<PointCourbe> serie = serie_courbe(charger_points("T:"), releves);
    // Sorted by instant, then by free space: 10:00 at +02:00 and 08:00 UTC on May 8 are the same
    // moment, so 45 comes before 50. The two unreadable dates are gone, which leaves five of
    // seven.
    EXPECT_EQ(serie, (std::vector<PointCourbe>{{utc(2024, 5, 1, 8), 70000000000},
                                               {utc(2024, 5, 2), 65000000000},
                                               {utc(2024, 5, 3, 10), 60000000000},
                                               {utc(2024, 5, 8, 8), 45000000000},
                                               {utc(2024, 5, 8, 8), 50000000000}}));
    // points_courbe keeps the file order.
    EXPECT_EQ(points_courbe(charger_points("T:")).front(), (PointCourbe{utc(2024, 5, 3, 10), 60000000000}));
}

TEST(VueHistorique, FichierDePointsAbsentOuInvalide) {
    DonneesTemp donnees;
    const std::vector<Releve> un{releve("2024-05-02T00:00:00Z", 65000000000)};
    // A missing file counts as no points rather than as an error, so the single reading is what
    // remains.
    EXPECT_EQ(serie_courbe(charger_points("T:"), un).size(), 1u);
    // One point and one reading, no file: only the sentence.
    EXPECT_FALSE(geometrie_courbe(serie_courbe(charger_points("T:"), un), 10, graphique, false));
    // The date is valid but the free space is null, which is enough to drop the entry.
    donnees.ecrire("points-T.json", R"({ "points": [ ["2024-05-03T12:00:00+02:00", null] ] })");
    EXPECT_TRUE(charger_points("T:").empty());
    EXPECT_FALSE(geometrie_courbe({}, 10, graphique, false));

    EXPECT_EQ(textes_historique("C:", false).attente,
              "La courbe se dessine au fil des relevés (un toutes les 6 heures au plus, PC allumé).");
    EXPECT_EQ(textes_historique("C:", true).attente,
              "The curve builds up from the readings (at most one every 6 hours, while the PC is on).");
}

TEST(VueHistorique, EchelleEtGuides) {
    // Threshold 10 Go, free space from 40 to 60 Go.
    const std::vector<PointCourbe> serie{{utc(2024, 5, 1), 40 * gio}, {utc(2024, 5, 4), 60 * gio},
                                         {utc(2024, 5, 9), 50 * gio}};
    const auto g = geometrie_courbe(serie, 10, graphique, false);
    ASSERT_TRUE(g);
    // The bottom is 0.85 times the smallest value, threshold included: 0.85 * 10 = 8.5. The top is
    // 1.1 times the largest: 1.1 * 60 = 66.
    EXPECT_DOUBLE_EQ(g->echelle.bas, 8.5);
    EXPECT_DOUBLE_EQ(g->echelle.haut, 66.0);
    EXPECT_EQ(g->trace.gauche, 144);
    EXPECT_EQ(g->trace.droite, 856);
    EXPECT_EQ(g->trace.haut, 68);
    EXPECT_EQ(g->trace.bas, 252);
    ASSERT_EQ(g->guides.size(), 5u);
    // Four equal steps of 57.5 / 4 = 14.375 give 8.5, 22.875, 37.25, 51.625 and 66 before
    // rounding.
    const char* const textes[] = {"8", "23", "37", "52", "66"};  // 8.5 goes to the even 8
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(g->guides[k].texte, textes[k]);
        // Guides start at the bottom edge and climb a quarter of the 184 points of height each
        // time, since y grows downwards.
        EXPECT_FLOAT_EQ(g->guides[k].y, 252 - 46 * static_cast<float>(k));
    }
    // 10 Go lies 1.5 / 57.5 of the height above the bottom.
    EXPECT_NEAR(g->y_seuil, 252 - 184 * 1.5 / 57.5, 1e-3);
    EXPECT_EQ(g->libelle_seuil, "seuil d'alerte");
    EXPECT_EQ(geometrie_courbe(serie, 10, graphique, true)->libelle_seuil, "alert threshold");

    // Earliest on the left edge, latest on the right; more free space higher.
    ASSERT_EQ(g->positions.size(), 3u);
    EXPECT_EQ(g->positions[0].x, 144);
    // x follows time, not the point's rank: May 4 is 3 days into a span of 8, so 144 + 267 = 411.
    EXPECT_EQ(g->positions[1].x, 144 + 712 * 3.0f / 8.0f);
    EXPECT_EQ(g->positions[2].x, 856);
    // A smaller y is higher on screen, so 60 Go comes out above 50, and 50 above 40.
    EXPECT_LT(g->positions[1].y, g->positions[2].y);
    EXPECT_LT(g->positions[2].y, g->positions[0].y);
    EXPECT_NEAR(g->positions[0].y, 252 - 184 * 31.5 / 57.5, 1e-3);
}

TEST(VueHistorique, SeuilAuDessusDeToutLeMonde) {
    // The threshold stays inside the plot when it exceeds every point.
    const std::vector<PointCourbe> serie{{0, 5 * gio}, {100, 6 * gio}};
    const auto g = geometrie_courbe(serie, 20, graphique, false);
    ASSERT_TRUE(g);
    // The threshold now sets the top, 1.1 * 20, and the smallest point still sets the bottom. The
    // margin keeps the line off the edge: 15.75 / 17.75 of the height.
    EXPECT_DOUBLE_EQ(g->echelle.haut, 22.0);
    EXPECT_DOUBLE_EQ(g->echelle.bas, 0.85 * 5);
    EXPECT_GT(g->y_seuil, g->trace.haut);
    EXPECT_LT(g->y_seuil, g->trace.bas);
}

TEST(VueHistorique, EcartDeValeursNulDessineUneLignePlate) {
    // A threshold of 0 and no free space anywhere: nothing to divide by.
    const std::vector<PointCourbe> serie{{0, 0}, {100, 0}, {200, 0}};
    const auto g = geometrie_courbe(serie, 0, graphique, false);
    ASSERT_TRUE(g);
    // 0.85 * 0 and 1.1 * 0 are equal, so the scale has to be widened before positions are divided
    // by its height.
    EXPECT_GT(g->echelle.haut, g->echelle.bas);
    ASSERT_EQ(g->positions.size(), 3u);
    for (const Position& p : g->positions) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_FLOAT_EQ(p.y, g->positions.front().y);
        EXPECT_GE(p.y, g->trace.haut);
        EXPECT_LE(p.y, g->trace.bas);
    }
    EXPECT_TRUE(std::isfinite(g->y_seuil));
    for (const Guide& guide : g->guides) EXPECT_TRUE(std::isfinite(guide.y)) << guide.texte;
}

TEST(VueHistorique, DeuxPointsAuMemeInstant) {
    const std::int64_t t = utc(2024, 5, 1, 12);
    const std::vector<PointCourbe> serie{{t, 40 * gio}, {t, 60 * gio}};
    const auto g = geometrie_courbe(serie, 10, graphique, false);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->echelle.debut, t);
    // The end is moved one second on, so the time span is not zero. Both points are 0 s after the
    // start and land on the left edge.
    EXPECT_EQ(g->echelle.fin, t + 1);
    EXPECT_EQ(g->positions[0].x, g->trace.gauche);
    EXPECT_EQ(g->positions[1].x, g->trace.gauche);
    EXPECT_EQ(g->jour_debut, g->jour_fin);
}

TEST(VueHistorique, PositionsEnSimplePrecision) {
    // 2^24 + 1 seconds is not a float: converted first, it equals 2^24, so a
    // point 2^24 s after the start already sits on the right edge.
    const std::int64_t debut = utc(2020, 1, 1);
    // The span is 2^24 + 1 s. A ratio computed in double would put the second point near
    // 999.99994, and the exact comparison with 1000 would fail.
    const std::vector<PointCourbe> serie{{debut, 40 * gio}, {debut + (1 << 24), 50 * gio}, {debut + (1 << 24) + 1, 60 * gio}};
    // Starts at 0 and is 1000 wide, so x reads directly as thousandths of the time span. Calling
    // placer_points directly avoids the margins of geometrie_courbe.
    const Rect trace{0, 0, 1000, 100};
    const Echelle e = echelle_courbe(serie, 10);
    const std::vector<Position> p = placer_points(serie, trace, e);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].x, 0.0f);
    EXPECT_EQ(p[1].x, 1000.0f);
    EXPECT_EQ(p[2].x, 1000.0f);
}

TEST(VueHistorique, JourDUneDate) {
    const std::int64_t reveillon = utc(2023, 12, 31, 23, 30);
    // One hour ahead of UTC: already the first of January.
    EXPECT_EQ(formater_jour(reveillon, 3600, false), "01/01");
    EXPECT_EQ(formater_jour(reveillon, 0, false), "31/12");
    const std::int64_t mars = utc(2024, 3, 4, 22);
    // 22:00 plus two hours is exactly midnight, which already belongs to March 5. French puts the
    // day first, English the month.
    EXPECT_EQ(formater_jour(mars, 7200, false), "05/03");
    EXPECT_EQ(formater_jour(mars, 7200, true), "03/05");
    EXPECT_EQ(formater_jour(mars, -10 * 3600, true), "03/04");
    // Outside the supported calendar: no label.
    EXPECT_EQ(formater_jour(utc(10000, 1, 2), 0, false), "");
    EXPECT_EQ(formater_jour(utc(-1, 12, 30), 0, false), "");
    // The form without an offset uses the computer's zone. At these extremes, adding an offset
    // could overflow a signed 64-bit integer, so they have to give an empty label.
    EXPECT_EQ(formater_jour(INT64_MAX, false), "");
    EXPECT_EQ(formater_jour(INT64_MIN, true), "");
    // Both ends of the calendar are included: the last day of year 9999 and the first day of year
    // 0 still get a label.
    EXPECT_EQ(formater_jour(utc(9999, 12, 31, 12), 0, false), "31/12");
    EXPECT_EQ(formater_jour(utc(0, 1, 1, 12), 0, true), "01/01");
}

#ifndef _WIN32
// The zone of the computer, through TZ (POSIX writes the offset west of UTC).
TEST(VueHistorique, JourSelonLeFuseauDeLOrdinateur) {
    // Optional, so that the variable can be put back before the end of the test, while tzset can
    // still be called after it.
    std::optional<test::VariableTemp> tz;
    tz.emplace("TZ", "UTC-1");
    // The C library keeps its own copy of the zone; tzset makes it read TZ again. UTC-1 means one
    // hour ahead, so 23:30 becomes 00:30 on January 1.
    tzset();
    const std::int64_t reveillon = utc(2023, 12, 31, 23, 30);
    EXPECT_EQ(formater_jour(reveillon, false), "01/01");
    const std::vector<PointCourbe> serie{{reveillon, 40 * gio}, {utc(2024, 1, 9, 22, 30), 50 * gio}};
    const auto g = geometrie_courbe(serie, 10, graphique, true);
    EXPECT_EQ(g->jour_debut, "01/01");
    // 22:30 becomes 23:30, still January 9, in the English month-first order.
    EXPECT_EQ(g->jour_fin, "01/09");
    tz.reset();
    // Without this second call, later tests in the same process could still run in the changed
    // zone.
    tzset();
}
#endif

TEST(VueHistorique, GrilleDesAnalyses) {
    const std::vector<Releve> releves{releve("2024-05-01T10:00:00+02:00", 100 * gio, 12.5),
                                      releve("pas une date", 90 * gio, 13.5),
                                      releve("2024-05-15T10:00:00+02:00", 80 * 1024 * 1024, 0.4)};
    // The rows are the readings in reverse, so the unreadable date keeps its middle place. Halves
    // of a second go to the even number: 12.5 gives 12 and 13.5 gives 14. 80 MiB is shown in Mo,
    // and 100 Go loses the decimal that 90,0 has.
    EXPECT_EQ(lignes_analyses(releves, false),
              (std::vector<LigneAnalyse>{{"15/05/2024 à 10:00", "80" + nbsp + "Mo", "0 s"},
                                         {"pas une date", "90,0" + nbsp + "Go", "14 s"},
                                         {"01/05/2024 à 10:00", "100" + nbsp + "Go", "12 s"}}));
    EXPECT_EQ(lignes_analyses(releves, true).front(),
              (LigneAnalyse{"2024-05-15 10:00", "80" + nbsp + "MB", "0 s"}));
    EXPECT_TRUE(lignes_analyses({}, false).empty());

    const TextesHistorique fr = textes_historique("C:", false), en = textes_historique("D:", true);
    EXPECT_EQ(fr.titre, "Espace libre sur C:");
    EXPECT_EQ(en.titre, "Free space on D:");
    EXPECT_EQ(fr.entetes, (std::vector<std::string>{"Date", "Espace libre", "Durée"}));
    EXPECT_EQ(en.entetes, (std::vector<std::string>{"Date", "Free space", "Duration"}));
    EXPECT_EQ(en.analyses, "Analyses");
}

TEST(VueHistorique, PointsRelusSeulementQuandLeFichierChange) {
    DonneesTemp donnees;
    Application app;
    app.lecteur = "T:";
    // The readings are set by hand, without loading them, so the test decides what changes and
    // when.
    app.releves = {releve("2024-05-02T00:00:00Z", 65000000000)};
    ASSERT_TRUE(ajouter_point("T:", 70000000000, DateLocale{utc(2024, 5, 1), 0, 0}));
    // One point from the file and one reading make two; the grid of analyses counts the reading
    // alone.
    ASSERT_EQ(historique_cache(app, false).serie.size(), 2u);
    ASSERT_EQ(historique_cache(app, false).analyses.size(), 1u);

    // A mark the files do not hold stays while nothing changed.
    caches_vues(app).historique.serie.front().libre = 1;
    EXPECT_EQ(historique_cache(app, false).serie.front().libre, 1u);

    ASSERT_TRUE(ajouter_point("T:", 60000000000, DateLocale{utc(2024, 5, 3), 0, 0}));  // a check of the notification area
    // The file changed while the generation did not, and that alone has to trigger a rebuild: the
    // mark is gone and the new point is there.
    EXPECT_EQ(historique_cache(app, false).serie,
              (std::vector<PointCourbe>{{utc(2024, 5, 1), 70000000000},
                                        {utc(2024, 5, 2), 65000000000},
                                        {utc(2024, 5, 3), 60000000000}}));

    // New readings (the generation moves) and another language.
    app.releves.push_back(releve("2024-05-04T00:00:00Z", 55000000000));
    // Whoever changes the readings has to move the generation too, as here, so that the cache can
    // tell. The series then has two points and two readings.
    ++app.generation;
    EXPECT_EQ(historique_cache(app, false).serie.size(), 4u);
    // The generation is unchanged, so the switch of language by itself has to produce new row
    // texts.
    EXPECT_EQ(historique_cache(app, true).analyses, lignes_analyses(app.releves, true));
}
