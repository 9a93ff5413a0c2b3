// The load of one history file as charger_historique does it (read, UTF-8
// check, parse into the records). Prints "bytes readings folders seconds
// peak_kib": the median of the runs, and how far the first load raised the
// peak resident memory of the process.
//
// bench_historique [-n RUNS] FILE
// bench_historique --ecrire FOLDERS FILE   writes 40 readings of FOLDERS folders
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "commun/chemin.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/json.hpp"
#include "releve_de.hpp"

using namespace tolvex;

namespace {

long pic_kio() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned essais = 5, ecrire = 0;
    std::string fichier;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-n" && i + 1 < argc)
            essais = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--ecrire" && i + 1 < argc)
            ecrire = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else
            fichier = a;
    }
    if (fichier.empty() || essais == 0) {
        std::fprintf(stderr, "usage: bench_historique [-n RUNS] FILE | --ecrire FOLDERS FILE\n");
        return 2;
    }
    if (ecrire != 0) {
        const Releve r = releve_de(ecrire);
        std::ofstream(fichier, std::ios::binary) << ecrire_json(Historique{std::vector<Releve>(max_releves, r)});
        return 0;
    }
    const std::string chemin = chemin_depuis_natif(fichier);
    const long avant = pic_kio();
    std::vector<double> temps;
    std::size_t releves = 0, dossiers = 0;
    long pic = 0;
    for (unsigned e = 0; e < essais; ++e) {
        const auto debut = std::chrono::steady_clock::now();
        const Historique h = charger_json(chemin, Historique{});
        temps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
        if (e == 0) {
            pic = pic_kio() - avant;
            releves = h.releves.size();
            for (const Releve& r : h.releves) dossiers += r.tailles.size();
        }
    }
    std::ifstream f(fichier, std::ios::binary | std::ios::ate);
    std::sort(temps.begin(), temps.end());
    std::printf("%lld %zu %zu %.6f %ld\n", static_cast<long long>(f.tellg()), releves, dossiers,
                temps[temps.size() / 2], pic);
    return 0;
}
