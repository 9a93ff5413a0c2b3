/*
 * Checks how data files are read, saved and protected in a temporary data folder. A save writes a
 * .tmp file beside its target and then renames it, so a reader sees the old file or the new one. A
 * file that cannot be parsed reads as the defaults, and the save that replaces it first keeps a
 * dated copy and queues a notice for prendre_avis. A file that cannot be read at all is not
 * replaced until a later read succeeds. Histories and points add to this a file per drive, a
 * maximum length and appends that may come from several threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "commun/chemin.hpp"
#include "commun/date.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"

using namespace tolvex;
using tolvex::test::DossierTemp;
using tolvex::test::VariableTemp;

namespace {

class Donnees : public test::FichiersDonneesTest {
protected:
    // Only the free space varies, so the tests use it as a serial number to tell which readings
    // were kept.
    static Releve releve(std::uint64_t libre) {
        return Releve{"2026-01-01T00:00:00+01:00", libre, 1000, 1.5, {{"C:\\", 900}}};
    }
};

}  // namespace

TEST_F(Donnees, DossierSousAppdataEtRepliRelatif) {
    const std::string dossier = trouver_dossier_donnees();
    EXPECT_TRUE(std::filesystem::is_directory(temp.natif() / "Tolvex")) << dossier;

    VariableTemp sans{"APPDATA", std::nullopt};
    const auto avant = std::filesystem::current_path();
    // Without APPDATA the folder is relative, so the working directory is moved to the temporary
    // folder. The save then lands in the same Tolvex folder that the fixture uses, and the test
    // leaves nothing elsewhere.
    std::filesystem::current_path(temp.natif());
    EXPECT_EQ(trouver_dossier_donnees(), ".\\Tolvex");
    ASSERT_TRUE(enregistrer_json("reglages.json", Reglages{}));
    std::filesystem::current_path(avant);
    EXPECT_TRUE(std::filesystem::exists(temp.natif() / "Tolvex" / "reglages.json"));
}

TEST_F(Donnees, SauvegardeExacteSansRetourFinal) {
    FichierPerso f{{}, {"C:\\Windows\\Temp"}};
    ASSERT_TRUE(enregistrer_json("catalogue.json", f));
    // Two spaces per level, an empty list on one line and no newline at the end. Each backslash of
    // the path is doubled by JSON, and once more by this C++ literal.
    EXPECT_EQ(lire("catalogue.json"), "{\n  \"coupables\": [],\n  \"masques\": [\n    \"C:\\\\Windows\\\\Temp\"\n  ]\n}");
    EXPECT_FALSE(std::filesystem::exists(fichier("catalogue.json.tmp")));
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "catalogue.json"), FichierPerso{}), f);
}

TEST_F(Donnees, FichierInvalideLuCommeDefautPuisRemplace) {
    const Reglages defaut{};
    // Broken syntax, an empty file, a byte that is not UTF-8, and a well-formed number outside its
    // allowed range all lead to the defaults.
    const struct {
        const char* contenu;
    } cas[] = {{"{pas du json"}, {""}, {"{\"langue\": \"fr\xFF\"}"}, {"{\"intervalle_analyse_jours\": -1}"}};
    for (const auto& c : cas) {
        ecrire("reglages.json", c.contenu);
        EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), defaut), defaut) << c.contenu;
        EXPECT_EQ(lire("reglages.json"), c.contenu) << "the bad file is left as it is";
    }
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "absent.json"), defaut), defaut);
    Reglages r;
    r.langue = "en";
    ASSERT_TRUE(enregistrer_json("reglages.json", r));
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), defaut), r);
}

TEST_F(Donnees, ArretEntreEcritureEtRenommageGardeLAncien) {
    Reglages ancien;
    ancien.langue = "fr";
    ASSERT_TRUE(enregistrer_json("reglages.json", ancien));
    // What a save killed before its rename leaves behind: a partial temporary file.
    ecrire("reglages.json.tmp", "{\"langue\": \"e");
    // The temporary file is never read back, so the last complete save still counts.
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), Reglages{}), ancien);
    Reglages nouveau;
    nouveau.langue = "en";
    // A leftover temporary file does not stop the next save, which writes over it and renames it
    // away.
    ASSERT_TRUE(enregistrer_json("reglages.json", nouveau));
    EXPECT_EQ(charger_json(joindre_chemin(trouver_dossier_donnees(), "reglages.json"), Reglages{}), nouveau);
    EXPECT_FALSE(std::filesystem::exists(fichier("reglages.json.tmp")));
}

TEST_F(Donnees, RenommageEchoueRetireLeTemporaire) {
    ASSERT_TRUE(enregistrer_json("points-D.json", Points{}));
    // A folder in place of the target, once the file was known readable,
    // makes the rename fail.
    std::filesystem::remove(fichier("points-D.json"));
    // The folder inside makes the target a non-empty directory, which a rename cannot replace.
    std::filesystem::create_directories(fichier("points-D.json") / "occupe");
    const auto r = enregistrer_json("points-D.json", Points{{{"d", 1}}});
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.erreur().empty());
    EXPECT_TRUE(std::filesystem::is_directory(fichier("points-D.json") / "occupe"));
    // The temporary file was written in full before the rename failed, so the save has to remove
    // it itself.
    EXPECT_FALSE(std::filesystem::exists(fichier("points-D.json.tmp")));
}

TEST_F(Donnees, EcritureTemporaireEchoueLaisseLaCible) {
    ASSERT_TRUE(enregistrer_json("reglages.json", Reglages{}));
    const std::string avant = lire("reglages.json");
    // A folder under the temporary name makes the first step of the save fail, before the target
    // is touched.
    std::filesystem::create_directories(fichier("reglages.json.tmp"));
    Reglages r;
    r.langue = "en";
    EXPECT_FALSE(enregistrer_json("reglages.json", r));
    EXPECT_EQ(lire("reglages.json"), avant);
}

TEST_F(Donnees, NomsDesFichiersParLecteur) {
    // The letter is put in upper case and the final colons are dropped, so c: and C: share one
    // file.
    EXPECT_EQ(nom_fichier_lecteur("historique", "c:"), "historique-C.json");
    EXPECT_EQ(nom_fichier_lecteur("points", "D:"), "points-D.json");
    EXPECT_EQ(nom_fichier_lecteur("points", "e:::"), "points-E.json");
    ecrire("historique.json", "{\"releves\": []}");
    ecrire("points.json", "{\"points\": []}");
    // The old file without a letter belongs to C: alone, and only as long as C: has no file of its
    // own. Once points-C.json exists, it wins.
    EXPECT_EQ(nom_fichier_lecteur("historique", "c:"), "historique.json");
    EXPECT_EQ(nom_fichier_lecteur("historique", "D:"), "historique-D.json");
    EXPECT_EQ(nom_fichier_lecteur("historique", "C:\\"), "historique-C:\\.json");  // not exactly two characters
    ecrire("points-C.json", "{\"points\": []}");
    EXPECT_EQ(nom_fichier_lecteur("points", "C:"), "points-C.json");
}

TEST_F(Donnees, MigrationDeLHistoriqueAncien) {
    Historique ancien{{releve(1), releve(2)}};
    ecrire("historique.json", ecrire_json(ancien));
    const std::string octets = lire("historique.json");
    EXPECT_EQ(charger_historique("C:"), ancien.releves);
    EXPECT_TRUE(charger_historique("D:").empty());
    // The first append reads the two old readings, adds the third and writes all three under the
    // new name. The old file keeps its bytes.
    EXPECT_TRUE(ajouter_releve("c:", releve(3)));
    const auto releves = charger_historique("C:");
    ASSERT_EQ(releves.size(), 3u);
    EXPECT_EQ(releves[2].libre, 3u);
    EXPECT_TRUE(std::filesystem::exists(fichier("historique-C.json")));
    EXPECT_EQ(lire("historique.json"), octets);
}

TEST_F(Donnees, QuaranteRelevesAuPlus) {
    for (std::uint64_t i = 1; i <= 41; ++i) EXPECT_TRUE(ajouter_releve("D:", releve(i)));
    const auto releves = charger_historique("D:");
    // 41 appends leave 40 readings: number 1 is dropped, and 2 to 41 remain in order.
    ASSERT_EQ(releves.size(), 40u);
    EXPECT_EQ(releves.front().libre, 2u);
    EXPECT_EQ(releves.back().libre, 41u);
}

TEST_F(Donnees, UnPointToutesLesSixHeures) {
    // 1767222000 is 23:00 UTC on 31 December 2025, so with an offset of 3600 s it is written as
    // midnight on 1 January 2026, with 250 ms.
    const DateLocale t0{1767222000, 250000000, 3600};
    auto plus = [&](std::int64_t s) { return DateLocale{t0.secondes + s, t0.nanos, t0.decalage}; };
    EXPECT_TRUE(ajouter_point("C:", 100, t0));
    // One second short of six hours (21600 s): the call succeeds but adds no point. A true result
    // therefore does not mean that a point was stored.
    EXPECT_TRUE(ajouter_point("C:", 101, plus(21599)));
    ASSERT_EQ(charger_points("C:").size(), 1u);
    EXPECT_TRUE(ajouter_point("C:", 102, plus(21600)));
    auto points = charger_points("C:");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (Point{"2026-01-01T00:00:00.250+01:00", 100}));
    EXPECT_EQ(points[1].second, 102u);

    // A last point in the future blocks until now is 21600 s past it.
    ecrire("points-D.json", ecrire_json(Points{{{ecrire_rfc3339(plus(50000)), 1}}}));
    EXPECT_TRUE(ajouter_point("D:", 2, t0));
    // The last point lies 50000 s ahead, so the next is due at 50000 + 21600 = 71600 s. At 71599
    // it is still too early.
    EXPECT_TRUE(ajouter_point("D:", 3, plus(71599)));
    EXPECT_EQ(charger_points("D:").size(), 1u);
    EXPECT_TRUE(ajouter_point("D:", 4, plus(71600)));
    EXPECT_EQ(charger_points("D:").size(), 2u);

    // A last date that does not parse never blocks.
    ecrire("points-E.json", ecrire_json(Points{{{"hier", 1}}}));
    EXPECT_TRUE(ajouter_point("E:", 2, t0));
    EXPECT_EQ(charger_points("E:").size(), 2u);
}

TEST_F(Donnees, DeuxMillePointsAuPlus) {
    Points p;
    // The old date puts the last point years before the one added below, so the six-hour rule does
    // not block it and only the limit of 2000 acts.
    for (int i = 0; i < 2000; ++i) p.points.emplace_back("2020-01-01T00:00:00+00:00", static_cast<std::uint64_t>(i));
    ecrire("points-F.json", ecrire_json(p));
    EXPECT_TRUE(ajouter_point("F:", 9999, DateLocale{1767222000, 0, 0}));
    const auto points = charger_points("F:");
    ASSERT_EQ(points.size(), 2000u);
    // Value 0, the oldest, made room for 9999.
    EXPECT_EQ(points.front().second, 1u);
    EXPECT_EQ(points.back().second, 9999u);
}

TEST_F(Donnees, AjoutsConcurrentsSansPerte) {
    std::vector<std::thread> fils;
    for (int f = 0; f < 6; ++f)
        fils.emplace_back([f] {
            // Three threads append to each drive, five readings each, so 15 are expected. That is
            // under the limit of 40, which would otherwise hide a loss. The read, the append and
            // the save have to form one step, or two threads would start from the same list and
            // one reading would vanish.
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(ajouter_releve(f % 2 ? "C:" : "D:", releve(static_cast<std::uint64_t>(f * 10 + i))));
        });
    for (auto& t : fils) t.join();
    EXPECT_EQ(charger_historique("C:").size(), 15u);
    EXPECT_EQ(charger_historique("D:").size(), 15u);
}

TEST_F(Donnees, AjoutsPendantQueLHistoriqueEstLu) {
    // The window reads a history while the worker appends to it: a reader
    // holding the file for the moment of its read must never cost a reading.
    ASSERT_TRUE(ajouter_releve("C:", releve(0)));
    std::atomic<bool> fini{false};
    std::thread lecteur([&] {
        while (!fini) {
            (void)charger_historique("C:");
            // The pause lets the reader open and release the file many times, so that its reads
            // fall at different moments of a save.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int echecs = 0;
    for (std::uint64_t i = 1; i < 300; ++i)
        if (!ajouter_releve("C:", releve(i))) ++echecs;
    fini = true;
    // The reader is joined before the ASSERT below, because returning with a joinable thread would
    // end the whole test program.
    lecteur.join();
    EXPECT_EQ(echecs, 0);
    const std::vector<Releve> lus = charger_historique("C:");
    // 300 readings in all, 0 to 299, of which the last 40 are kept.
    ASSERT_EQ(lus.size(), 40u);
    EXPECT_EQ(lus.back().libre, 299u);
}

namespace {

// The copies kept beside a data file, oldest first.
std::vector<std::filesystem::path> copies_de(const std::filesystem::path& dossier, const std::string& nom) {
    std::vector<std::filesystem::path> copies;
    for (const auto& e : std::filesystem::directory_iterator(dossier))
        if (e.path().filename().string().rfind(nom + ".illisible-", 0) == 0) copies.push_back(e.path());
    std::sort(copies.begin(), copies.end());
    return copies;
}

}  // namespace

TEST_F(Donnees, NombreNonFiniJamaisEcrit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    FichierPerso bon{{Coupable{.nom = "Temp", .type = "dossier", .chemin = "C:\\Temp", .seuil_go = 2.0}}, {}};
    ASSERT_TRUE(enregistrer_json("catalogue.json", bon));
    ASSERT_TRUE(ajouter_releve("C:", releve(1)));
    const std::string catalogue = lire("catalogue.json");
    const std::string historique = lire("historique-C.json");
    // JSON has no way to write these values. Letting one through would produce a file that the
    // next start could not read.
    for (const double x : {nan, inf, -inf}) {
        SCOPED_TRACE(x);
        FichierPerso f = bon;
        f.coupables.push_back(Coupable{.nom = "Cache", .type = "dossier", .chemin = "C:\\Cache", .seuil_go = x});
        const auto r = enregistrer_json("catalogue.json", f);
        ASSERT_FALSE(r);
        // The message names the entry at fault, so the user can find it in a long list.
        EXPECT_NE(r.erreur().find("Cache"), std::string::npos) << r.erreur();
        Releve rel = releve(2);
        rel.duree_s = x;
        EXPECT_FALSE(ajouter_releve("C:", rel));
    }
    // The refusal comes before any write: both files keep their bytes and no temporary file is
    // left.
    EXPECT_EQ(lire("catalogue.json"), catalogue);
    EXPECT_EQ(lire("historique-C.json"), historique);
    EXPECT_FALSE(std::filesystem::exists(fichier("catalogue.json.tmp")));
    EXPECT_FALSE(std::filesystem::exists(fichier("historique-C.json.tmp")));
}

TEST_F(Donnees, FichierInvalideGardeAvantRemplacement) {
    (void)prendre_avis();
    // Each data file, damaged, then saved over by the program on its own.
    const struct {
        std::string nom;
        std::function<Resultat<void>()> sauver;
    } cas[] = {
        {"catalogue.json",
         [] { return enregistrer_json(std::string("catalogue.json"), FichierPerso{}); }},
        {"reglages.json", [] { return enregistrer_reglages(charger_reglages()); }},
        {"historique-C.json", [] { return ajouter_releve("C:", releve(7)); }},
        {"points-C.json", [] { return ajouter_point("C:", 7); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The list is never closed and the last byte is a control character, so this text is
        // invalid for all four files.
        const std::string abime = "{\"releves\": [], \"points\": [], \"coupables\": [\x01";
        ecrire(c.nom, abime);
        // The catalogue is saved without being read first, while the others load the file before
        // they write it. The damaged text must be kept in both cases.
        ASSERT_TRUE(c.sauver());
        const auto copies = copies_de(fichier(c.nom).parent_path(), c.nom);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(test::lire_tout(copies[0]), abime);
        // <name>.illisible-YYYYMMDD-HHMMSS
        const std::string suffixe = copies[0].filename().string().substr(c.nom.size());
        // Equal lengths mean that the copy has the plain dated name, without a number added after
        // it.
        EXPECT_EQ(suffixe.size(), std::string(".illisible-20261231-101500").size()) << suffixe;
        EXPECT_NE(lire(c.nom), abime);
        const auto avis = prendre_avis();
        // prendre_avis empties the queue, so this notice comes from this save alone.
        ASSERT_EQ(avis.size(), 1u);
        EXPECT_EQ(avis[0].genre, AvisDonnees::Genre::copie_illisible);
        EXPECT_EQ(avis[0].fichier, c.nom);
        // Both sides go through the same conversion, so a mere difference of spelling between two
        // forms of one path does not count.
        EXPECT_EQ(chemin_natif(avis[0].detail), chemin_natif(chemin_depuis_natif(copies[0]))) << avis[0].detail;
        // The file now reads: the next save keeps no copy and says nothing.
        ASSERT_TRUE(c.sauver());
        EXPECT_EQ(copies_de(fichier(c.nom).parent_path(), c.nom).size(), 1u);
        EXPECT_TRUE(prendre_avis().empty());
    }
}

TEST_F(Donnees, TroisCopiesAuPlusLesPlusRecentes) {
    (void)prendre_avis();
    for (int i = 1; i <= 5; ++i) {
        ecrire("reglages.json", "abime " + std::to_string(i));
        (void)charger_reglages();
        // Each turn damages the file again, so each save makes a copy. The turns can fall within
        // the same second, and copies must still not overwrite one another.
        ASSERT_TRUE(enregistrer_reglages(Reglages{}));
    }
    const auto copies = copies_de(fichier("reglages.json").parent_path(), "reglages.json");
    std::vector<std::string> contenus;
    for (const auto& c : copies) contenus.push_back(test::lire_tout(c));
    std::sort(contenus.begin(), contenus.end());
    EXPECT_EQ(contenus, (std::vector<std::string>{"abime 3", "abime 4", "abime 5"}));
    // One notice for each copy made, including the two copies that have since been removed.
    EXPECT_EQ(prendre_avis().size(), 5u);
}

TEST_F(Donnees, FichierQuiNePeutEtreLuJamaisRemplace) {
    // A folder in place of the file: it exists, and reading it fails.
    std::filesystem::create_directories(fichier("reglages.json") / "dedans");
    Reglages r = charger_reglages();
    ASSERT_EQ(r.lecteurs.size(), 1u);  // the defaults
    // These values come from the defaults and not from the user's file. Saving them would wipe
    // settings that could not be read.
    r.langue = "en";
    const auto e = enregistrer_reglages(r);
    ASSERT_FALSE(e);
    EXPECT_NE(e.erreur().find("(os error "), std::string::npos) << e.erreur();
    EXPECT_TRUE(std::filesystem::is_directory(fichier("reglages.json") / "dedans"));
    EXPECT_FALSE(std::filesystem::exists(fichier("reglages.json.tmp")));
    EXPECT_TRUE(copies_de(fichier("reglages.json").parent_path(), "reglages.json").empty());

    // Readable again by the time of the save (a program let go of it): the
    // values made from the defaults still never replace it.
    std::filesystem::remove_all(fichier("reglages.json"));
    ecrire("reglages.json", "{\"langue\": \"fr\"}");
    // The failed read is remembered, not tried again at the time of the save, hence the same error
    // text. Only a load that succeeds lifts the refusal.
    EXPECT_EQ(enregistrer_reglages(r).erreur(), e.erreur());
    EXPECT_EQ(lire("reglages.json"), "{\"langue\": \"fr\"}");
    // Once read, it is saved over as usual.
    EXPECT_EQ(charger_reglages().langue, "fr");
    EXPECT_TRUE(enregistrer_reglages(r));

    // The same for a reading: the error comes back to the caller.
    std::filesystem::create_directories(fichier("historique-D.json") / "dedans");
    // An append reads before it writes. Going on after a failed read would replace the whole
    // history with a single reading.
    const auto h = ajouter_releve("D:", releve(1));
    ASSERT_FALSE(h);
    EXPECT_NE(h.erreur().find("(os error "), std::string::npos) << h.erreur();
    EXPECT_TRUE(std::filesystem::is_directory(fichier("historique-D.json") / "dedans"));
}

TEST_F(Donnees, FichierTropGrandLuCommeDefautEtGarde) {
    (void)prendre_avis();
    // Valid JSON, but larger than any settings file the program writes.
    const std::string gros = "{\"langue\": \"fr\"}" + std::string(17u << 20, ' ');
    ecrire("reglages.json", gros);
    // The 17 MiB of padding are legal JSON white space, so only the size can make this file fall
    // back to the defaults.
    Reglages r = charger_reglages();
    EXPECT_EQ(r.langue, "auto");
    ASSERT_TRUE(enregistrer_reglages(r));
    const auto copies = copies_de(fichier("reglages.json").parent_path(), "reglages.json");
    ASSERT_EQ(copies.size(), 1u);
    // The copy is complete, even though the file was too large to be parsed.
    EXPECT_EQ(std::filesystem::file_size(copies[0]), gros.size());
    EXPECT_EQ(prendre_avis().size(), 1u);
    // Just under the bound, it reads.
    ecrire("reglages.json", "{\"langue\": \"fr\"}" + std::string((16u << 20) - 20, ' '));
    // The JSON text has 16 bytes, so the file is 4 bytes short of 16 MiB.
    EXPECT_EQ(charger_reglages().langue, "fr");
}

TEST_F(Donnees, OctetNulRendLeFichierInvalide) {
    // sizeof counts the final zero, which is taken off, while the one in the middle stays. A
    // reader that stopped at that zero would see a valid file and return fr.
    static constexpr char texte[] = "{\"langue\": \"fr\"}\0{\"suite\": 1}";
    ecrire("reglages.json", std::string(texte, sizeof texte - 1));
    EXPECT_EQ(charger_reglages().langue, "auto");
}

TEST_F(Donnees, TemporairesAbandonnesRetiresAuDemarrage) {
    // Old enough for no save to be still at work on it. The age separates an abandoned file from
    // the one another instance is about to rename.
    const auto vieux = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    ecrire("reglages.json.tmp", "{\"langue");
    std::filesystem::last_write_time(fichier("reglages.json.tmp"), vieux);
    ecrire("historique-C.json.tmp", "{\"rel");
    std::filesystem::last_write_time(fichier("historique-C.json.tmp"), vieux);
    // Written a moment ago: perhaps a save of another instance.
    ecrire("points-C.json.tmp", "{\"po");
    ecrire("notes.txt", "x");
    std::filesystem::last_write_time(fichier("notes.txt"), vieux);
    retirer_temporaires_abandonnes();
    EXPECT_FALSE(std::filesystem::exists(fichier("reglages.json.tmp")));
    EXPECT_FALSE(std::filesystem::exists(fichier("historique-C.json.tmp")));
    EXPECT_TRUE(std::filesystem::exists(fichier("points-C.json.tmp")));
    // Just as old, but not a temporary file of the program.
    EXPECT_TRUE(std::filesystem::exists(fichier("notes.txt")));
}

TEST_F(Donnees, CopiesRangeesParLeurTempsEtLaNouvelleGardee) {
    (void)prendre_avis();
    // Names in the program's own form whose dates lie ahead of the clock,
    // and whose order is not the order in which they were made.
    const struct {
        // Also used as the content of the file, which shows below which copies remain. The ages
        // are in hours, so the one with the latest date in its name, 29990102, is the oldest file.
        const char* suffixe;
        int heures;
    } deja[] = {{"29990101-000000", 1}, {"29990101-000000-2", 2}, {"29990102-000000", 3}};
    for (const auto& d : deja)
        ecrire_ancien(fichier(std::string("reglages.json.illisible-") + d.suffixe), d.suffixe, std::chrono::hours(d.heures));
    ecrire("reglages.json", "abime");
    (void)charger_reglages();
    ASSERT_TRUE(enregistrer_reglages(Reglages{}));

    const auto avis = prendre_avis();
    ASSERT_EQ(avis.size(), 1u);
    // The notice gives the path of the new copy. Sorting by name would rank it before all those of
    // the year 2999 and remove it at once.
    const std::filesystem::path faite = chemin_natif(avis[0].detail);
    EXPECT_EQ(test::lire_tout(faite), "abime") << "the copy just made is kept";
    std::vector<std::string> contenus;
    for (const auto& c : copies_de(fichier("reglages.json").parent_path(), "reglages.json"))
        contenus.push_back(test::lire_tout(c));
    std::sort(contenus.begin(), contenus.end());
    // The one made first goes, whatever its name says.
    EXPECT_EQ(contenus, (std::vector<std::string>{"29990101-000000", "29990101-000000-2", "abime"}));
}

TEST_F(Donnees, ElagageNeTouchePasAuxNomsEtrangers) {
    // Names that only look like copies: the program never made them.
    const std::vector<std::string> etrangers = {
        "reglages.json.illisible-0-ma-sauvegarde", "Reglages.json.illisible-20200101-000001",
        "reglages.json.ILLISIBLE-20200101-000002", "reglages.json.illisible-20200101-000003.bak",
        "reglages.json.illisible-2020010-000004",  "reglages.json.illisible-20200101-000005-",
        "reglages.json.illisible-20200101-000006-x", "reglages.json.illisible-20200101-0000070",
    };
    // At 48 hours these are older than any copy made below, so they would be the first to go if
    // the clean-up counted them.
    for (const auto& n : etrangers) ecrire_ancien(fichier(n), n, std::chrono::hours(48));
    for (int i = 1; i <= 4; ++i) {
        ecrire("reglages.json", "abime " + std::to_string(i));
        (void)charger_reglages();
        ASSERT_TRUE(enregistrer_reglages(Reglages{}));
    }
    for (const auto& n : etrangers) EXPECT_EQ(lire(n), n);
    std::vector<std::string> contenus;
    // copies_de matches on the beginning of the name only, so it also returns some of the foreign
    // files, which are left out here.
    for (const auto& c : copies_de(fichier("reglages.json").parent_path(), "reglages.json"))
        if (std::find(etrangers.begin(), etrangers.end(), c.filename().string()) == etrangers.end())
            contenus.push_back(test::lire_tout(c));
    std::sort(contenus.begin(), contenus.end());
    // Four copies were made and the first was removed, so the foreign files did not count towards
    // the limit of three.
    EXPECT_EQ(contenus, (std::vector<std::string>{"abime 2", "abime 3", "abime 4"}));
}

TEST_F(Donnees, SeulsLesTemporairesDuProgrammeRetires) {
    // Only complete names match: one of the program's file names, with a single capital letter
    // where a drive belongs, followed by one .tmp. The old historique.json without a letter is not
    // in the set.
    const struct {
        const char* nom;
        bool retire;
    } cas[] = {
        {"catalogue.json.tmp", true},    {"historique-D.json.tmp", true}, {"points-Z.json.tmp", true},
        {"notes.tmp", false},            {"autre.json.tmp", false},       {"historique.json.tmp", false},
        {"points-.json.tmp", false},     {"points-CD.json", false},       {"points-C.json.tmp.tmp", false},
        {"xreglages.json.tmp", false},
        // Other letter case: names apart from the program's own, which
        // Windows would not even keep beside them.
        {"REGLAGES.JSON.TMP", false},    {"historique-e.json.tmp", false}, {"Points-Y.json.tmp", false},
    };
    // All are made old, so only the name can decide.
    for (const auto& c : cas) ecrire_ancien(fichier(c.nom), c.nom);
    retirer_temporaires_abandonnes();
    for (const auto& c : cas) EXPECT_EQ(std::filesystem::exists(fichier(c.nom)), !c.retire) << c.nom;
}

TEST_F(Donnees, LecteurAvecSeparateurJamaisJointEnChemin) {
    // A drive text comes from reglages.json, which any process of the user
    // can write: its '..' must never lead a save out of the data folder.
    std::filesystem::create_directories(fichier("historique-.."));
    // With these folders in place the joined path would resolve: historique-.. goes down one
    // level, the next two .. climb to the temporary folder, and VICTIME.json is found there, in
    // upper case like every drive text.
    std::filesystem::create_directories(fichier("points-.."));
    const std::string victime = "{pas du json";
    // Invalid content on purpose: a save that reached this file would not only replace it but also
    // leave a copy beside it.
    std::ofstream(temp.natif() / "VICTIME.json", std::ios::binary) << victime;
    const char* lecteurs[] = {"..\\..\\..\\victime", "../../../victime", "..\\..\\..\\autre", "../../../autre",
                              "C:\\..\\..\\autre"};
    for (const char* l : lecteurs) {
        EXPECT_FALSE(ajouter_releve(l, releve(1))) << l;
        EXPECT_FALSE(ajouter_point(l, 1)) << l;
    }
    EXPECT_EQ(test::lire_tout(temp.natif() / "VICTIME.json"), victime);
    std::vector<std::string> dehors;
    // Looks for anything new beside the data folder, whether a target, a copy or a temporary file.
    for (const auto& e : std::filesystem::directory_iterator(temp.natif()))
        if (e.path().filename() != "Tolvex") dehors.push_back(e.path().filename().string());
    EXPECT_EQ(dehors, std::vector<std::string>{"VICTIME.json"});
    // The drives that name a file still save.
    EXPECT_TRUE(ajouter_releve("D:", releve(2)));
    // Refusing separators does not affect plain drives, and the lower-case d: reads the file
    // written for D:.
    EXPECT_EQ(charger_historique("d:").size(), 1u);
}
