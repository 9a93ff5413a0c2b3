#include "menage/ligne_commande.hpp"

#include "commun/casse.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {
namespace {

// What cmd.exe still reads inside double quotes (with delayed expansion
// off): variable references, quotes that end the quoted stretch, and line
// breaks with the other control characters.
bool dangereux_pour_cmd(std::string_view texte) {
    for (const char c : texte) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '%' || c == '"' || (u < 0x20 && c != '\t') || u == 0x7F) return true;
    }
    return false;
}

// Quoted for cmd.exe and for the C runtime of the program the batch file
// hands it to: no quote inside, so only the backslashes before the closing
// quote are doubled.
void ajouter_cite(std::string& ligne, std::string_view argument) {
    ligne += '"';
    ligne += argument;
    std::size_t barres = 0;
    while (barres < argument.size() && argument[argument.size() - 1 - barres] == '\\') ++barres;
    ligne.append(barres, '\\');
    ligne += '"';
}

}  // namespace

std::string ligne_commande_windows(std::string_view programme, const std::vector<std::string>& arguments) {
    std::string ligne = "\"";
    ligne += programme;
    ligne += '"';
    for (const auto& a : arguments) {
        ligne += ' ';
        ligne += citer_argument_windows(a);
    }
    return ligne;
}

bool est_fichier_commandes(std::string_view chemin) {
    if (chemin.size() < 4) return false;
    const std::string_view fin = chemin.substr(chemin.size() - 4);
    return egal_ascii_sans_casse(fin, ".bat") || egal_ascii_sans_casse(fin, ".cmd");
}

Resultat<std::string> ligne_commande_cmd(std::string_view interpreteur, std::string_view script,
                                         const std::vector<std::string>& arguments, bool en_anglais) {
    if (dangereux_pour_cmd(script))
        return Erreur{(en_anglais ? "batch file refused, cmd.exe would interpret its path: \""
                                  : "fichier de commandes refusé, cmd.exe interpréterait son chemin : « ") +
                      std::string(script) + (en_anglais ? "\"" : " »")};
    for (const auto& a : arguments) {
        if (dangereux_pour_cmd(a))
            return Erreur{(en_anglais ? "argument refused for a batch file, cmd.exe would interpret it: \""
                                      : "argument refusé pour un fichier de commandes, cmd.exe l'interpréterait : « ") +
                          a + (en_anglais ? "\"" : " »")};
    }
    // /d: no AutoRun commands; /e:on and /v:off pin the parsing rules; /s /c:
    // the outer quotes are taken off and the rest runs as written.
    std::string ligne = "\"";
    ligne += interpreteur;
    ligne += "\" /d /e:on /v:off /s /c \"";
    ajouter_cite(ligne, script);
    for (const auto& a : arguments) {
        ligne += ' ';
        ajouter_cite(ligne, a);
    }
    ligne += '"';
    return ligne;
}

}  // namespace tolvex
