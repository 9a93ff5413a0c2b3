/*
 * Body of the child program: the first argument and the number of arguments choose a mode, and
 * what fits no mode is echoed, so "lignes" with too few arguments is listed like any other. The
 * value returned becomes the exit code.
 */
#include "sonde.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int sonde(const std::vector<std::string>& a) {
    if (a.size() >= 4 && a[0] == "lignes") {
        const unsigned long n = std::stoul(a[1]), m = std::stoul(a[2]);
        const int code = std::stoi(a[3]);
        bool crlf = false, blancs = false;
        for (std::size_t i = 4; i < a.size(); ++i) {
            crlf |= a[i] == "crlf";
            blancs |= a[i] == "blancs";
        }
        const char* fin = crlf ? "\r\n" : "\n";
        // Runs to the larger count: with 10 and 2, the errors go beside the first two lines.
        for (unsigned long i = 1; i <= std::max(n, m); ++i) {
            if (i <= n) {
                std::fprintf(stdout, "sortie %lu%s", i, fin);
                if (blancs) std::fprintf(stdout, "%s \t%s", fin, fin);
                // A piped stdout is buffered, so without the flush the lines would leave late and
                // in blocks.
                std::fflush(stdout);
            }
            if (i <= m) {
                std::fprintf(stderr, "erreur %lu%s", i, fin);
                std::fflush(stderr);
            }
        }
        return code;
    }
    if (a.size() == 1 && a[0] == "entree") {
        unsigned long total = 0;
        char tampon[4096];
        for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, stdin)) > 0;) total += n;
        std::printf("lus %lu\n", total);
        return 0;
    }
    if ((a.size() == 2 || a.size() == 3) && a[0] == "octets") {
        for (std::size_t i = 1; i < a.size(); ++i) {
            std::string octets;
            // Two digits make a byte; a lone last digit is dropped.
            for (std::size_t j = 0; j + 1 < a[i].size(); j += 2)
                octets += static_cast<char>(std::stoi(a[i].substr(j, 2), nullptr, 16));
            std::fwrite(octets.data(), 1, octets.size(), i == 1 ? stdout : stderr);
        }
        return 0;
    }
    for (const auto& x : a) std::printf("[%s]\n", x.c_str());
    std::fflush(stdout);
    const char* code = std::getenv("SONDE_CODE");
    return code ? std::atoi(code) : 0;
}
