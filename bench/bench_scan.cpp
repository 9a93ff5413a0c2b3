// bench_scan [-j THREADS] FOLDER: walks FOLDER (a native path) with the real
// walker and prints one line:
//   files folders bytes unreadable seconds
// where folders counts the folders below FOLDER (find counts FOLDER too).
#include <tbb/global_control.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "commun/chemin.hpp"
#include "scan/scanner.hpp"

int main(int argc, char** argv) {
    int i = 1;
    std::unique_ptr<tbb::global_control> fils;
    if (i + 1 < argc && std::strcmp(argv[i], "-j") == 0) {
        const auto n = std::strtoul(argv[i + 1], nullptr, 10);
        if (n == 0) {
            std::fprintf(stderr, "bench_scan: -j wants a positive number\n");
            return 2;
        }
        fils = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, n);
        i += 2;
    }
    if (i + 1 != argc) {
        std::fprintf(stderr, "usage: bench_scan [-j THREADS] FOLDER\n");
        return 2;
    }
    const std::string racine = tolvex::chemin_depuis_natif(std::filesystem::path(argv[i]));
    tolvex::Progression progression;
    const tolvex::Analyse a = tolvex::scanner_lecteur(racine, progression);
    std::printf("%llu %llu %llu %llu %.3f\n", static_cast<unsigned long long>(a.arbre.fichiers),
                static_cast<unsigned long long>(a.arbre.dossiers), static_cast<unsigned long long>(a.arbre.octets),
                static_cast<unsigned long long>(a.illisibles),
                std::chrono::duration<double>(a.duree).count());
    return 0;
}
