// The window at the largest sizes the data allows, in headless frames: the
// real application state, view models and drawing code in an ImGui context
// of 1180 x 800 with no window and no GPU (the draw lists are built, not
// rendered). Prints the median and 99th percentile of each tab's frame and
// the time of each event the window thread handles.
//
// bench_fenetre [-n FRAMES] [--preparer FOLDER]
//   --preparer writes the data folder (catalogue, history, points) under
//   FOLDER/Tolvex and stops, for a first-frame measure of the program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>

#include "analyse/analyses.hpp"
#include "analyse/croissance.hpp"
#include "analyse/evaluation.hpp"
#include "commun/chemin.hpp"
#include "commun/date.hpp"
#include "commun/environnement.hpp"
#include "donnees/fichiers.hpp"
#include "scan/arbre.hpp"
#include "theme/theme.hpp"
#include "ui/application.hpp"
#include "ui/cadre.hpp"
#include "ui/vue_catalogue.hpp"
#include "ui/vue_croissance.hpp"

using namespace tolvex;
using Horloge = std::chrono::steady_clock;

namespace {

constexpr std::uint64_t Mio = std::uint64_t{1} << 20;
constexpr std::uint64_t Gio = std::uint64_t{1} << 30;

// The history's tree: 6 trunks of 7 branches of 137 leaves (5754 leaves).
constexpr int troncs = 6, branches = 7, feuilles = 137;
constexpr int releves = 40;
constexpr int perso = 2000, trouves = 225;
constexpr int sous_dossiers_x = 300;

std::string nom_tronc(int t) { return fmt::format("tronc-{}", t); }
std::string nom_branche(int b) { return fmt::format("branche-{}", b); }
std::string nom_feuille(int f) { return fmt::format("projet-{:05}", f); }

// Leaves that grew by 2 GiB since the reading before the latest: 9 in the
// first 34 branches, 8 in the other 8, so that each branch, trunk and the
// root keep a row of their own: 370 + 42 + 6 + 1 = 419 rows.
bool a_grossi(int branche_globale, int f) { return f < (branche_globale < 34 ? 9 : 8); }

Noeud dossier(std::string nom, std::uint64_t propres, std::vector<Noeud> enfants = {}) {
    Noeud n;
    n.nom = std::move(nom);
    n.octets = propres;
    n.fichiers = 10;
    for (const auto& e : enfants) {
        n.octets += e.octets;
        n.fichiers += e.fichiers;
        n.dossiers += 1 + e.dossiers;
    }
    n.enfants = std::move(enfants);
    std::stable_sort(n.enfants.begin(), n.enfants.end(),
                     [](const Noeud& a, const Noeud& b) { return a.octets > b.octets; });
    return n;
}

// Reading k holds leaves of 300 MiB + k x 64 MiB; the tree is reading 39's
// with the grown leaves 2 GiB larger, and C:\x with its 300 small folders.
std::uint64_t taille_feuille(int k, int t, int b, int f) {
    return 300 * Mio + static_cast<std::uint64_t>(k) * 64 * Mio + static_cast<std::uint64_t>((t * 7 + b) * 137 + f);
}

Noeud arbre_courant() {
    std::vector<Noeud> t_enfants;
    for (int t = 0; t < troncs; ++t) {
        std::vector<Noeud> b_enfants;
        for (int b = 0; b < branches; ++b) {
            std::vector<Noeud> f_enfants;
            for (int f = 0; f < feuilles; ++f)
                f_enfants.push_back(dossier(nom_feuille(f),
                                            taille_feuille(releves - 1, t, b, f) + (a_grossi(t * 7 + b, f) ? 2 * Gio : 0)));
            b_enfants.push_back(dossier(nom_branche(b), 0, std::move(f_enfants)));
        }
        t_enfants.push_back(dossier(nom_tronc(t), 0, std::move(b_enfants)));
    }
    std::vector<Noeud> x_enfants;
    for (int i = 0; i < sous_dossiers_x; ++i)
        x_enfants.push_back(dossier(fmt::format("e{:03}", i), 0, {dossier("sous", Mio * (100 + i))}));
    t_enfants.push_back(dossier("x", 0, std::move(x_enfants)));
    return dossier("C:\\", 0, std::move(t_enfants));
}

Releve releve(int k) {
    Releve r;
    r.date = ecrire_rfc3339(DateLocale{1767222000 - static_cast<std::int64_t>(releves - k) * 86400, 0, 3600});
    r.libre = 100 * Gio + static_cast<std::uint64_t>(k) * Gio;
    r.total = 1000 * Gio;
    r.duree_s = 12.5;
    std::uint64_t racine = 0;
    for (int t = 0; t < troncs; ++t) {
        std::uint64_t tronc = 0;
        for (int b = 0; b < branches; ++b) {
            std::uint64_t branche = 0;
            for (int f = 0; f < feuilles; ++f) {
                const std::uint64_t n = taille_feuille(k, t, b, f);
                r.tailles[fmt::format("C:\\{}\\{}\\{}", nom_tronc(t), nom_branche(b), nom_feuille(f))] = n;
                branche += n;
            }
            r.tailles[fmt::format("C:\\{}\\{}", nom_tronc(t), nom_branche(b))] = branche + 10;
            tronc += branche + 10;
        }
        r.tailles[fmt::format("C:\\{}", nom_tronc(t))] = tronc + 10;
        racine += tronc + 10;
    }
    r.tailles["C:\\"] = racine + 10;
    return r;
}

// 225 entries found under C:\x, 1775 that are not on the drive; one in ten
// with a note, so that rows differ in height.
FichierPerso catalogue_perso() {
    FichierPerso f;
    for (int i = 0; i < perso; ++i) {
        Coupable c;
        c.nom = fmt::format("Coupable personnel {}", i);
        c.type = "dossier";
        c.chemin = i < trouves ? fmt::format("C:\\x\\e{:03}\\sous", i) : fmt::format("C:\\absent\\dossier-{}", i);
        c.seuil_go = 1;
        c.action = Supprimer{};
        if (i % 10 == 0) c.note = "Une note assez longue pour tenir sur plus d'une ligne dans la colonne des noms, "
                                  "comme celles que l'on écrit pour se souvenir de ce que fait un dossier.";
        f.coupables.push_back(std::move(c));
    }
    return f;
}

void preparer_donnees() {
    Historique h;
    for (int k = 0; k < releves; ++k) h.releves.push_back(releve(k));
    (void)enregistrer_json(nom_fichier_lecteur("historique", "C:"), h);
    Points p;
    for (int i = 0; i < 2000; ++i)
        p.points.emplace_back(ecrire_rfc3339(DateLocale{1767222000 - static_cast<std::int64_t>(2000 - i) * 21600, 0, 3600}),
                              90 * Gio + static_cast<std::uint64_t>(i % 97) * Gio);
    (void)enregistrer_json(nom_fichier_lecteur("points", "C:"), p);
    (void)enregistrer_json("catalogue.json", catalogue_perso());
}

double ms(Horloge::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double chronometrer(const std::function<void()>& f) {
    const auto t0 = Horloge::now();
    f();
    return ms(Horloge::now() - t0);
}

constexpr int fois_evenement = 5;

// prepare (not timed) then faire, fois_evenement times.
void evenement(const char* nom, const std::function<void()>& preparer, const std::function<void()>& faire) {
    std::vector<double> temps;
    for (int i = 0; i < fois_evenement; ++i) {
        if (preparer) preparer();
        temps.push_back(chronometrer(faire));
    }
    std::sort(temps.begin(), temps.end());
    std::printf("  %-58s %8.1f %8.1f\n", nom, temps[temps.size() / 2], temps.back());
}

void trame(Application& app) {
    ImGui::NewFrame();
    afficher_panneaux(app);
    ImGui::Render();
}

double centile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int trames = 1000;
    std::string preparer;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-n" && i + 1 < argc) trames = std::atoi(argv[++i]);
        else if (a == "--preparer" && i + 1 < argc) preparer = argv[++i];
    }
    const std::filesystem::path donnees =
        preparer.empty() ? std::filesystem::temp_directory_path() / fmt::format("tolvex-bench-{}", std::rand())
                         : std::filesystem::path(preparer);
    std::filesystem::create_directories(donnees);
    definir_variable("APPDATA", chemin_depuis_natif(donnees));
    preparer_donnees();
    if (!preparer.empty()) return 0;

    {
        Analyse analyse;
        analyse.arbre = arbre_courant();
        analyse.date = maintenant();
        std::lock_guard verrou(etat_analyses().verrou_resultats);
        etat_analyses().resultats["C:"] = std::move(analyse);
    }

    ImGuiContext* contexte = ImGui::CreateContext();
    theme::installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1180, 800);
    io.DeltaTime = 1.0f / 60;
    io.IniFilename = nullptr;
    // As the real renderers: large draw lists in pieces of 64 Ki vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int l = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &l, &h);

    std::printf("Events on the window thread, median and largest of %d (ms):\n", fois_evenement);
    Application app;
    app.lecteur = "C:";
    app.catalogue = charger_catalogue();
    app.racine = "C:\\x";
    app.resultat_test_alertes = std::make_shared<ResultatTestAlertes>();
    // The first refresh reads the history; the others find it unchanged.
    evenement("first refresh (history read, statuses, growth rows)", {}, [&] {
        app.empreinte_historique.reset();
        rafraichir_donnees(app, true);
    });
    std::printf("    %zu statuses (%zu found), %zu readings, %zu growth rows\n", app.etats.size(),
                static_cast<std::size_t>(std::count_if(app.etats.begin(), app.etats.end(),
                                                       [](const EtatCoupable& e) { return e.etat != Etat::Absent; })),
                app.releves.size(), app.hausses.size());
    evenement("refresh, files unchanged (finished clean-up)", {}, [&] { rafraichir_donnees(app, true); });
    {
        // Its two parts, under the results lock as the refresh takes it.
        std::lock_guard verrou(etat_analyses().verrou_resultats);
        const Noeud& a = etat_analyses().resultats["C:"].arbre;
        evenement("  of which evaluer_coupables", {}, [&] { (void)evaluer_coupables(app.catalogue, a, "C:"); });
        evenement("  of which lister_tailles and comparer_releves", {}, [&] {
            CarteTailles m;
            lister_tailles(a, a.nom, 5, std::uint64_t{1} << 28, m);
            (void)comparer_releves(app.releves[app.index_comparaison].tailles, m, Gio);
        });
    }
    // What the worker does when an analysis ends, on a thread of its own
    // as in the program (not timed), then the window's refresh.
    const auto fin_d_analyse = [] {
        std::thread([] {
            EtatAnalyses& etat = etat_analyses();
            ReleveRemis remis{releve(releves - 1), empreinte_historique("C:"), {}};
            remis.releve.date = ecrire_rfc3339(maintenant());
            (void)ajouter_releve("C:", remis.releve);
            remis.apres = empreinte_historique("C:");
            std::lock_guard r(etat.verrou_remis);
            etat.releves_remis.insert_or_assign("C:", std::move(remis));
        }).join();
    };
    evenement("finished analysis (reading handed over)", fin_d_analyse, [&] { rafraichir_donnees(app, true); });
    evenement("  of which the reading added to the history kept", fin_d_analyse, [&] { recharger_historique(app); });
    evenement("History tab click, file unchanged", {}, [&] { recharger_historique(app); });
    evenement("comparison with the oldest reading (all grew)", [&] { choisir_comparaison(app, 1); },
              [&] { choisir_comparaison(app, 0); });
    std::printf("    %zu growth rows\n", app.hausses.size());
    evenement("comparison back to the reading before the latest", [&] { choisir_comparaison(app, 0); },
              [&] { choisir_comparaison(app, app.releves.size() - 2); });
    std::printf("    %zu growth rows\n", app.hausses.size());
    evenement("catalogue save", {}, [&] { sauvegarder_catalogue(app); });
    evenement("  of which writing catalogue.json", {}, [&] { (void)enregistrer_catalogue(app.catalogue); });
    {
        std::vector<Noeud> enfants;
        for (int i = 0; i < 5000; ++i) enfants.push_back(dossier(fmt::format("d{:04}", i), Gio + static_cast<std::uint64_t>(i)));
        const Noeud arbre = dossier("C:\\", 0, {dossier("x", 0, std::move(enfants))});
        Catalogue c;
        Coupable etoile;
        etoile.nom = "etoile";
        etoile.type = "dossier";
        etoile.chemin = "C:\\x\\*";
        Coupable x = etoile;
        x.nom = "x";
        x.chemin = "C:\\x";
        c.perso = {etoile, x};
        std::size_t n = 0;
        evenement("evaluation with C:\\x\\* over 5000 folders and C:\\x", {},
                  [&] { n = evaluer_coupables(c, arbre, "C:").size(); });
        std::printf("    %zu statuses\n", n);
    }
    {
        CarteTailles maintenant_;
        {
            std::lock_guard verrou(etat_analyses().verrou_resultats);
            const Noeud& a = etat_analyses().resultats["C:"].arbre;
            lister_tailles(a, a.nom, 5, std::uint64_t{1} << 28, maintenant_);
        }
        std::size_t n = 0;
        const CarteTailles& avant = app.releves.front().tailles;
        evenement("comparer_releves against the oldest reading", {},
                  [&] { n = comparer_releves(avant, maintenant_, Gio).size(); });
        std::printf("    %zu rows of %zu folders\n", n, maintenant_.size());
    }

    {
        // Last, since the file it changes is read again by the next refresh.
        Releve r = releve(releves - 1);
        std::printf("  %-58s %8.1f\n", "(the worker's thread) ajouter_releve, for comparison",
                    chronometrer([&] { (void)ajouter_releve("C:", r); }));
    }
    std::printf("\nFrames, %d per tab after 20 to warm up (ms):\n", trames);
    std::printf("  %-30s %8s %8s %8s\n", "tab", "median", "p99", "max");
    const auto mesurer_onglet = [&](const char* nom, std::uint8_t onglet) {
        app.onglet = onglet;
        for (int i = 0; i < 20; ++i) trame(app);
        std::vector<double> temps;
        temps.reserve(static_cast<std::size_t>(trames));
        for (int i = 0; i < trames; ++i) temps.push_back(chronometrer([&] { trame(app); }));
        std::printf("  %-30s %8.3f %8.3f %8.3f\n", nom, centile(temps, 0.5), centile(temps, 0.99),
                    *std::max_element(temps.begin(), temps.end()));
    };
    const char* const noms[] = {"Overview", "What grew", "Explorer", "Catalogue", "History", "Settings"};
    for (std::uint8_t onglet = 0; onglet < 6; ++onglet) mesurer_onglet(noms[onglet], onglet);
    // Every folder grew since the oldest reading: the longest What grew.
    choisir_comparaison(app, 0);
    const std::string plus_ancien = fmt::format("What grew, oldest ({} rows)", app.hausses.size());
    mesurer_onglet(plus_ancien.c_str(), onglet_croissance);
    ImGui::DestroyContext(contexte);
    std::error_code ec;
    std::filesystem::remove_all(donnees, ec);
    return 0;
}
