/*
 * Joins two path parts with a backslash; an empty folder gives the bare name.
 */
#include "commun/chemin.hpp"

namespace tolvex {

std::string joindre_chemin(std::string_view dossier, std::string_view nom) {
    std::string s(dossier);
    if (!s.empty() && s.back() != '\\') s.push_back('\\');
    s.append(nom);
    return s;
}

}  // namespace tolvex
