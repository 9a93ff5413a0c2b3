#include "alertes/http.hpp"

#include <string>

#include "systeme/drapeaux.hpp"

namespace tolvex {
namespace {

bool a_controle(std::string_view texte) {
    for (unsigned char c : texte)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool nom_entete_valide(std::string_view nom) {
    if (nom.empty()) return false;
    for (unsigned char c : nom)
        if (c <= 0x20 || c >= 0x7F || c == ':') return false;
    return true;
}

// A line break in a header value would let the settings file or a secret
// add headers or end the request early: such a request is refused whole,
// as the usual clients do, rather than sent altered.
Resultat<void> verifier(std::string_view adresse, const ChampsHttp& entetes) {
    if (a_controle(adresse))
        return Erreur{anglais ? "the address holds a control character" : "l'adresse contient un caractère de contrôle"};
    for (const auto& [nom, valeur] : entetes) {
        if (!nom_entete_valide(nom))
            return Erreur{(anglais ? "invalid HTTP header name: " : "nom d'en-tête HTTP invalide : ") + nom};
        for (unsigned char c : valeur)
            if (c == '\r' || c == '\n' || c == '\0')
                return Erreur{(anglais ? "line break in the HTTP header " : "retour à la ligne dans l'en-tête HTTP ") +
                              nom};
    }
    return {};
}

}  // namespace

std::string encoder_formulaire(const ChampsHttp& champs) {
    static constexpr char hexa[] = "0123456789ABCDEF";
    auto encoder = [](std::string& sortie, std::string_view texte) {
        for (unsigned char c : texte) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
                c == '.' || c == '_') {
                sortie += static_cast<char>(c);
            } else if (c == ' ') {
                sortie += '+';
            } else {
                sortie += '%';
                sortie += hexa[c >> 4];
                sortie += hexa[c & 15];
            }
        }
    };
    std::string corps;
    for (const auto& [nom, valeur] : champs) {
        if (!corps.empty()) corps += '&';
        encoder(corps, nom);
        corps += '=';
        encoder(corps, valeur);
    }
    return corps;
}

Resultat<void> poster_formulaire(std::string_view adresse, const ChampsHttp& champs) {
    const ChampsHttp entetes{{"Content-Type", "application/x-www-form-urlencoded"}};
    if (auto v = verifier(adresse, entetes); !v) return v;
    return requete_post(adresse, encoder_formulaire(champs), entetes);
}

Resultat<void> poster_texte(std::string_view adresse, std::string_view corps, const ChampsHttp& entetes) {
    if (auto v = verifier(adresse, entetes); !v) return v;
    return requete_post(adresse, corps, entetes);
}

std::string texte_statut_http(long statut) {
    return (anglais ? "HTTP status " : "statut HTTP ") + std::to_string(statut);
}

}  // namespace tolvex
