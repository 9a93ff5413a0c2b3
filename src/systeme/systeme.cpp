#include "systeme/systeme.hpp"

namespace tolvex {

std::vector<InfoLecteur> lister_lecteurs(std::uint32_t masque) {
    std::vector<InfoLecteur> liste;
    for (std::uint32_t i = 0; i < 26; ++i) {
        if (!(masque & (std::uint32_t{1} << i))) continue;
        if (auto info = lire_infos_lecteur(i)) liste.push_back(std::move(*info));
    }
    return liste;
}

std::vector<std::string> lecteurs_actifs(const std::vector<ReglageLecteur>& lecteurs) {
    std::vector<std::string> actifs;
    for (const auto& l : lecteurs)
        if (l.actif) actifs.push_back(l.lettre);
    return actifs;
}

std::string joindre_arguments(const std::vector<std::string>& arguments) {
    std::string ligne;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) ligne += ' ';
        ligne += arguments[i];
    }
    return ligne;
}

std::string citer_argument_windows(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(argument);
    std::string sortie = "\"";
    std::size_t barres = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++barres;
            continue;
        }
        // Backslashes count only before a double quote.
        if (c == '"') sortie.append(barres * 2 + 1, '\\');
        else sortie.append(barres, '\\');
        barres = 0;
        sortie += c;
    }
    // Before the closing quote, every backslash is doubled.
    sortie.append(barres * 2, '\\');
    sortie += '"';
    return sortie;
}

std::string construire_ligne_commande(std::string_view programme, const std::vector<std::string>& arguments) {
    std::string ligne = citer_argument_windows(programme);
    for (const auto& a : arguments) {
        ligne += ' ';
        ligne += citer_argument_windows(a);
    }
    return ligne;
}

std::string commande_tache(std::string_view executable) {
    return "\"" + std::string(executable) + "\" --demarrage";
}

std::vector<std::string> arguments_creation_tache(std::string_view executable) {
    return {"/Create", "/F",      "/TN",     "Tolvex", "/SC", "ONLOGON",
            "/RL",     "HIGHEST", "/DELAY", "0000:30", "/TR", commande_tache(executable)};
}

std::vector<std::string> arguments_suppression_tache() { return {"/Delete", "/F", "/TN", "Tolvex"}; }

}  // namespace tolvex
