/*
 * Checks how command-line arguments become an OptionsLigne, how the first drive and the order of
 * the first scans are chosen, and how arguments are quoted for a relaunch. Those tests only
 * compare returned values. The last test ends a child process through finir_programme while its
 * threads are busy, then reads the files it left to learn what was waited for.
 */
#include <gtest/gtest.h>

#include <tbb/parallel_for.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "demarrage/options.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"

using namespace tolvex;

namespace {

using Args = std::vector<std::string>;

Reglages actifs(std::vector<std::pair<std::string, bool>> lecteurs) {
    Reglages r;
    for (auto& [l, a] : lecteurs) r.lecteurs.push_back(ReglageLecteur{l, a, 10, std::nullopt});
    return r;
}

}  // namespace

TEST(Options, ValeursEtDrapeaux) {
    OptionsLigne attendu;
    attendu.capture = "out.png";
    attendu.demo = true;
    EXPECT_EQ(lire_options({"--capture", "out.png", "--demo"}), attendu);

    // The value is the next argument whatever it is, and still counts as an option.
    attendu.capture = "--demo";
    EXPECT_EQ(lire_options({"--capture", "--demo"}), attendu);

    const OptionsLigne tout = lire_options({"--demarrage", "--sans-admin", "--onglet", "historique", "--explorer",
                                            "D:\\My files\\", "--langue", "en", "--lecteur", "d"});
    EXPECT_TRUE(tout.demarrage);
    EXPECT_TRUE(tout.sans_admin);
    EXPECT_FALSE(tout.demo);
    EXPECT_EQ(tout.onglet, "historique");
    EXPECT_EQ(tout.explorer, "D:\\My files\\");
    EXPECT_EQ(tout.langue, "en");
    EXPECT_EQ(tout.lecteur, "d");
    EXPECT_FALSE(tout.capture);
}

TEST(Options, CorrespondanceExacteEtPremiereOccurrence) {
    // Names compare with their case, and a value joined by an equals sign or a single dash makes
    // another word, so the first four match nothing. The second --onglet loses to the first.
    const OptionsLigne o = lire_options({"--Demarrage", "--demo=1", "--langue=en", "-demo", "--onglet", "catalogue",
                                         "--onglet", "reglages", "inconnu"});
    EXPECT_EQ(o, (OptionsLigne{false, false, false, std::nullopt, "catalogue"}));
    // A value option as the last argument has no value.
    EXPECT_FALSE(lire_options({"--lecteur"}).lecteur);
    EXPECT_FALSE(lire_options({"--langue", "fr", "--capture"}).capture);
    // An empty value still counts as given: the optional holds an empty string, not nullopt.
    EXPECT_EQ(lire_options({"--lecteur", "", "x"}).lecteur, "");
    EXPECT_EQ(lire_options({}), OptionsLigne{});
}

TEST(Options, PremierLecteur) {
    // Trailing colons and backslashes go, the rest is put in upper case, and one colon is added.
    // An empty text thus gives a lone colon, and é shows that upper case reaches beyond ASCII.
    const std::pair<const char*, const char*> cas[] = {
        {"d", "D:"}, {"d:", "D:"}, {"d:\\", "D:"}, {"D:\\\\:", "D:"}, {"", ":"}, {"e:\\x", "E:\\X:"}, {"é", "É:"},
    };
    for (const auto& [valeur, attendu] : cas) EXPECT_EQ(normaliser_lecteur(valeur), attendu) << valeur;

    // E: is listed first, yet D: is chosen, so list order does not decide. An explicit request
    // wins even for an inactive drive.
    const Reglages r = actifs({{"E:", true}, {"C:", false}, {"D:", true}});
    EXPECT_EQ(choisir_premier_lecteur(std::nullopt, r), "D:");
    EXPECT_EQ(choisir_premier_lecteur(std::string("c"), r), "C:");
    EXPECT_EQ(choisir_premier_lecteur(std::nullopt, actifs({{"E:", false}})), "C:");
    EXPECT_EQ(choisir_premier_lecteur(std::nullopt, Reglages{}), "C:");
}

TEST(Options, ArgumentsDeLaRelanceElevee) {
    const Args arguments{"--explorer", "D:\\My files\\", "--onglet", "a\"b", "", "--demo"};
    const Args cites = citer_arguments(arguments);
    EXPECT_EQ(cites, (Args{"--explorer", "\"D:\\My files\\\\\"", "--onglet", "\"a\\\"b\"", "\"\"", "--demo"}));
    EXPECT_EQ(joindre_arguments(cites), "--explorer \"D:\\My files\\\\\" --onglet \"a\\\"b\" \"\" --demo");
    EXPECT_EQ(joindre_arguments(citer_arguments({"--lecteur", "d:\\"})), "--lecteur d:\\");
    EXPECT_EQ(joindre_arguments({}), "");
}

TEST(Options, PremieresAnalyses) {
    // The chosen drive goes first, even when the list lacks it, and the others follow in sorted
    // order.
    EXPECT_EQ(lecteurs_a_analyser({"C:", "D:", "E:"}, "D:"), (Args{"D:", "C:", "E:"}));
    EXPECT_EQ(lecteurs_a_analyser({"E:", "C:", "D:"}, "D:"), (Args{"D:", "C:", "E:"}));
    // Exact comparison: d: stays beside D:.
    EXPECT_EQ(lecteurs_a_analyser({"C:", "d:"}, "D:"), (Args{"D:", "C:", "d:"}));
    // Capture mode: only the first drive.
    EXPECT_EQ(lecteurs_a_analyser({}, "C:"), (Args{"C:"}));
}

TEST(FinDuProgramme, AttendLEnregistrementEnCoursPuisFinitAvecLeCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A reading or a point being appended, and a settings save.
    const struct {
        const char* nom;
        std::mutex& (*verrou)();
    } cas[] = {{"donnees", verrou_donnees}, {"reglages", verrou_reglages}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // One name for the test and its child, which runs this body again.
        const std::filesystem::path dossier =
            std::filesystem::temp_directory_path() / (std::string("tolvex-test-fin-du-programme-") + c.nom);
        std::filesystem::remove_all(dossier);
        std::filesystem::create_directories(dossier);
        const std::filesystem::path releve = dossier / "releve.json", flux = dossier / "flux.txt";
        const auto lire = [](const std::filesystem::path& p) {
            std::ifstream f(p);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        EXPECT_EXIT(
            {
                // A buffered C stream left open.
                std::FILE* f = std::fopen(flux.string().c_str(), "w");
                if (!f) std::_Exit(3);
                std::fputs("tampon", f);
                // A walk still running on the pool.
                std::thread([] {
                    // At 1 ms each, 2^30 iterations take about twelve days of thread time, so the
                    // walk is still running at the exit.
                    tbb::parallel_for(0, 1 << 30, [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
                }).detach();
                // A save under way, which takes its time.
                std::atomic<bool> pris{false};
                std::thread([&] {
                    std::lock_guard v(c.verrou());
                    // Set only once the lock is held, so that finir_programme always finds a save
                    // to wait for.
                    pris = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    // The temporary stream closes at the end of this statement, before the lock is
                    // released.
                    std::ofstream(releve) << "entier";
                }).detach();
                while (!pris.load()) std::this_thread::yield();
                finir_programme(7);
            },
            ::testing::ExitedWithCode(7), "");
        // An exit that did not wait would leave no text here. The next line fails if the C stream
        // is dropped without a flush, as nothing in the child closes it.
        EXPECT_EQ(lire(releve), "entier");
        EXPECT_EQ(lire(flux), "tampon");
        std::filesystem::remove_all(dossier);
    }
}
