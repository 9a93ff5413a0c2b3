#pragma once
// A reading of N folders whose paths have the shape a drive gives: nested
// folders of ordinary names, six levels below C:\.
#include <string>

#include "donnees/enregistrements.hpp"

namespace tolvex {

inline Releve releve_de(unsigned dossiers) {
    Releve r{"2026-12-31T10:15:00.123+01:00", 123'456'789'012, 2'000'000'000'000, 142.5, {}};
    r.tailles["C:\\"] = 1'500'000'000'000;
    for (unsigned i = 0; i < dossiers; ++i) {
        std::string chemin = "C:\\Users\\utilisateur";
        for (unsigned n = i, niveau = 0; niveau < 4; ++niveau, n /= 17)
            chemin += "\\Dossier " + std::to_string(niveau) + "-" + std::to_string(n % 17 + niveau * 100);
        chemin += "\\projet-" + std::to_string(i);
        r.tailles[chemin] = (std::uint64_t{1} << 28) + i;
    }
    return r;
}

}  // namespace tolvex
