/*
 * Replaces substrings in one forward pass, building a new string that takes over at the end.
 */
#include "commun/texte.hpp"

namespace tolvex {

void remplacer_tout(std::string& texte, std::string_view motif, std::string_view par) {
    if (motif.empty()) return;
    std::size_t debut = texte.find(motif);
    if (debut == std::string::npos) return;
    std::string sortie;
    sortie.reserve(texte.size());
    // End of the last match: "aaa" with "aa" replaced by "b" gives "ba".
    std::size_t copie = 0;
    for (; debut != std::string::npos; debut = texte.find(motif, copie)) {
        sortie.append(texte, copie, debut - copie);
        sortie.append(par);
        copie = debut + motif.size();
    }
    sortie.append(texte, copie, std::string::npos);
    texte = std::move(sortie);
}

}  // namespace tolvex
