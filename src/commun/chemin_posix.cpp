/*
 * Translates between drive-letter paths and POSIX paths through the drive table held in
 * TOLVEX_LECTEURS. Both directions call table_lecteurs, which parses the variable afresh, so a
 * change to it counts from the next conversion. Towards POSIX the first entry with the letter
 * wins; the way back takes the longest root that holds the path.
 */
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "commun/chemin.hpp"
#include "commun/lecteurs_posix.hpp"

namespace tolvex {

std::vector<LecteurPosix> table_lecteurs() {
    std::vector<LecteurPosix> table;
    const char* brut = std::getenv("TOLVEX_LECTEURS");
    // An unset or empty variable puts the whole native tree under C:.
    const std::string texte = brut && *brut ? brut : "C:=/";
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        std::size_t fin = texte.find(';', debut);
        if (fin == std::string::npos) fin = texte.size();
        const std::string element = texte.substr(debut, fin - debut);
        const std::size_t egal = element.find('=');
        // The '=' must come right after one letter and a colon, and an element of another shape is
        // skipped. "d:=/mnt/d/" gives the letter "D:" and the root "/mnt/d".
        if (egal == 2 && element[1] == ':' && std::isalpha(static_cast<unsigned char>(element[0]))) {
            std::string racine = element.substr(3);
            while (racine.size() > 1 && racine.back() == '/') racine.pop_back();
            if (!racine.empty())
                table.push_back({std::string(1, static_cast<char>(std::toupper(element[0]))) + ":", racine});
        }
        debut = fin + 1;
    }
    return table;
}

std::filesystem::path chemin_natif(std::string_view chemin) {
    std::string s(chemin);
    for (char& c : s)
        if (c == '\\') c = '/';
    if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) {
        const char lettre = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        for (const auto& l : table_lecteurs()) {
            if (l.lettre[0] != lettre) continue;
            // "." and ".." resolved here, as Windows resolves them in the
            // text, never above the drive's folder (C:.. included); the
            // kernel would climb out of it, through links too.
            std::vector<std::string> noms;
            // Starting after the colon makes C:x and C:\x the same path. With the root "/",
            // "C:\a\..\..\b" pushes a, pops it, ignores the second "..", pushes b and gives "/b".
            std::size_t debut = 2;
            while (debut <= s.size()) {
                std::size_t fin = s.find('/', debut);
                if (fin == std::string::npos) fin = s.size();
                const std::string nom = s.substr(debut, fin - debut);
                if (nom == "..") {
                    if (!noms.empty()) noms.pop_back();
                } else if (!nom.empty() && nom != ".") {
                    noms.push_back(nom);
                }
                debut = fin + 1;
            }
            // The root "/" is dropped because each name brings its own slash; keeping it would
            // give "//b".
            std::string natif = l.racine == "/" ? "" : l.racine;
            for (const auto& nom : noms) natif += "/" + nom;
            if (natif.empty()) return "/";
            // A trailing separator still asks for a folder.
            if (!noms.empty() && s.back() == '/') natif += '/';
            return natif;
        }
        // A drive outside the table leads nowhere.
        return "/nonexistent-tolvex-drive/" + s.substr(0, 1);
    }
    return s;
}

std::string chemin_depuis_natif(const std::filesystem::path& natif) {
    const std::string s = natif.string();
    const LecteurPosix* meilleur = nullptr;
    const auto table = table_lecteurs();
    for (const auto& l : table) {
        // The character after the root must be a slash or the end, so "/mnt/data" is not taken to
        // lie under "/mnt/d".
        const bool dessous = l.racine == "/" ? !s.empty() && s[0] == '/'
                                             : s.compare(0, l.racine.size(), l.racine) == 0 &&
                                                   (s.size() == l.racine.size() || s[l.racine.size()] == '/');
        if (dessous && (!meilleur || l.racine.size() > meilleur->racine.size())) meilleur = &l;
    }
    std::string reste = meilleur ? s.substr(meilleur->racine == "/" ? 1 : meilleur->racine.size()) : s;
    while (!reste.empty() && reste.front() == '/') reste.erase(0, 1);
    for (char& c : reste)
        if (c == '/') c = '\\';
    if (!meilleur) return reste.empty() ? s : s;  // not under any drive: keep it native
    return meilleur->lettre + "\\" + reste;
}

}  // namespace tolvex
