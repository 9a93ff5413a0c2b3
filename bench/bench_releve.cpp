// The write of one reading: a Releve of N folders serialised as its
// history file (what ajouter_releve writes under the data lock), and with
// --ajouter the whole append into a fresh data folder (read, write,
// flush, rename). Prints "folders bytes seconds", the median of the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/json.hpp"
#include "releve_de.hpp"

using namespace tolvex;

int main(int argc, char** argv) {
    bool ajouter = false;
    unsigned dossiers = 0, essais = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--ajouter")
            ajouter = true;
        else if (a == "-n" && i + 1 < argc)
            essais = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else
            dossiers = static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10));
    }
    if (dossiers == 0 || essais == 0) {
        std::fprintf(stderr, "usage: bench_releve [--ajouter] [-n RUNS] FOLDERS\n");
        return 2;
    }
    const Releve r = releve_de(dossiers);
    const std::filesystem::path dossier =
        std::filesystem::temp_directory_path() / ("tolvex-bench-releve-" + std::to_string(std::rand()));
    if (ajouter) {
        std::filesystem::create_directories(dossier);
        definir_variable("APPDATA", chemin_depuis_natif(dossier));
    }
    std::vector<double> temps;
    std::size_t octets = 0;
    for (unsigned e = 0; e < essais; ++e) {
        if (ajouter) std::filesystem::remove_all(dossier / "Tolvex");
        const auto debut = std::chrono::steady_clock::now();
        if (ajouter) {
            if (auto res = ajouter_releve("C:", r); !res) {
                std::fprintf(stderr, "%s\n", res.erreur().c_str());
                return 1;
            }
        } else {
            octets = ecrire_json(Historique{{r}}).size();
        }
        temps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    }
    if (ajouter) {
        octets = std::filesystem::file_size(dossier / "Tolvex" / "historique-C.json");
        std::filesystem::remove_all(dossier);
    }
    std::sort(temps.begin(), temps.end());
    std::printf("%u %zu %.6f\n", dossiers, octets, temps[temps.size() / 2]);
    return 0;
}
