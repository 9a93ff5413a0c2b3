#include "systeme/drapeaux.hpp"

#include "systeme/systeme.hpp"

namespace tolvex {

std::atomic<bool> anglais{false};
std::atomic<bool> mode_demo{false};

bool langue_est_francaise(std::uint16_t langue_interface) {
    constexpr std::uint16_t lang_french = 12;
    return (langue_interface & 0x3FF) == lang_french;
}

void choisir_langue(std::string_view langue, std::uint16_t langue_interface) {
    if (langue == "fr")
        anglais.store(false);
    else if (langue == "en")
        anglais.store(true);
    else
        anglais.store(!langue_est_francaise(langue_interface));
}

void choisir_langue(std::string_view langue) {
    if (langue == "fr" || langue == "en")
        choisir_langue(langue, 0);
    else
        choisir_langue(langue, langue_interface());
}

}  // namespace tolvex
