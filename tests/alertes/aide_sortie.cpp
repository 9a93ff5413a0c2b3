// aide_sortie OUT ERR CODE [REPETITIONS]: writes OUT to the standard output
// and ERR to the error output (each REPETITIONS times, \xHH escapes
// decoded), then ends with CODE. The command-channel tests run it in place
// of PowerShell.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string decoder(const char* t) {
    std::string s;
    for (std::size_t i = 0; t[i]; ++i) {
        if (t[i] == '\\' && t[i + 1] == 'x' && t[i + 2] && t[i + 3]) {
            s += static_cast<char>(std::strtol(std::string(t + i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            s += t[i];
        }
    }
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 100;
    const std::string sortie = decoder(argv[1]), erreurs = decoder(argv[2]);
    const long repetitions = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 1;
    for (long i = 0; i < repetitions; ++i) {
        std::fwrite(sortie.data(), 1, sortie.size(), stdout);
        std::fwrite(erreurs.data(), 1, erreurs.size(), stderr);
    }
    std::fflush(stdout);
    return static_cast<int>(std::strtoul(argv[3], nullptr, 0));
}
