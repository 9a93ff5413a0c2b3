#include "alertes/alertes.hpp"

#include <string>

#include "alertes/http.hpp"
#include "commun/date.hpp"
#include "commun/texte.hpp"
#include "commun/utf.hpp"
#include "donnees/reglages.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {
namespace {

// Decoded as UTF-8 (invalid bytes replaced), surrounding white space removed.
std::string texte_net(const std::string& octets) {
    const std::u32string points = utf8_vers_utf32(octets);
    std::string texte;
    for (const char32_t c : sans_blancs(points)) ajouter_utf8(texte, c);
    return texte;
}

Resultat<void> envoyer_pushover(const Alerte& alerte, const ServicesAlertes& services) {
    const auto jeton = services.lire_secret(cle_pushover_jeton);
    if (!jeton)
        return Erreur{anglais ? "Pushover application token not set" : "jeton d'application Pushover non renseigné"};
    const auto utilisateur = services.lire_secret(cle_pushover_utilisateur);
    if (!utilisateur) return Erreur{anglais ? "Pushover user key not set" : "clé utilisateur Pushover non renseignée"};
    return poster_formulaire(services.adresse_pushover + "/1/messages.json", {{"token", *jeton},
                                                                               {"user", *utilisateur},
                                                                               {"title", titre_alerte(alerte)},
                                                                               {"message", message_alerte(alerte)}});
}

Resultat<void> envoyer_ntfy(const Reglages& reglages, const Alerte& alerte, const ServicesAlertes& services) {
    const std::string& adresse = reglages.ntfy_url;
    if (!adresse.starts_with("https://") && !adresse.starts_with("http://"))
        return Erreur{anglais ? "invalid ntfy address (https://server/topic)"
                              : "adresse ntfy invalide (https://serveur/sujet)"};
    ChampsHttp entetes{{"Title", titre_alerte(alerte)}, {"Tags", "floppy_disk"}};
    if (const auto jeton = services.lire_secret(cle_ntfy_jeton)) entetes.emplace_back("Authorization", "Bearer " + *jeton);
    return poster_texte(adresse, message_alerte(alerte), entetes);
}

Resultat<void> executer_commande(const Reglages& reglages, const Alerte& alerte, const ServicesAlertes& services) {
    const Resultat<ExecutionBrute> sortie =
        services.lancer("powershell.exe", {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command",
                                           construire_commande(reglages.commande, alerte)});
    if (auto echec = echec_commande(sortie)) return Erreur{std::move(*echec)};
    return {};
}

}  // namespace

std::string titre_alerte(const Alerte& a) {
    return anglais ? "Drive " + a.lecteur + " almost full" : "Disque " + a.lecteur + " presque plein";
}

std::string message_alerte(const Alerte& a) {
    const std::string libre = std::to_string(a.libre), seuil = std::to_string(a.seuil);
    if (anglais)
        return "Only " + libre + " GB left on " + a.lecteur + " (threshold: " + seuil +
               " GB). Open Tolvex, Overview tab, to see what can be cleaned up.";
    return "Il ne reste que " + libre + " Go libres sur " + a.lecteur + " (seuil : " + seuil +
           " Go). Ouvrez Tolvex, onglet Bilan, pour voir ce qui peut être nettoyé.";
}

std::string construire_commande(std::string_view modele, const Alerte& alerte) {
    std::string texte(modele);
    remplacer_tout(texte, "{lecteur}", alerte.lecteur);
    remplacer_tout(texte, "{libre}", std::to_string(alerte.libre));
    remplacer_tout(texte, "{seuil}", std::to_string(alerte.seuil));
    return texte;
}

std::optional<std::string> echec_commande(const Resultat<ExecutionBrute>& execution) {
    if (!execution) return execution.erreur();
    const ExecutionBrute& sortie = execution.valeur();
    if (sortie.code == 0) return std::nullopt;
    std::string texte = texte_net(sortie.sortie) + texte_net(sortie.erreurs);
    if (!texte.empty()) return texte;
    if (sortie.code & 0x80000000u) {
        static constexpr char hexa[] = "0123456789abcdef";
        std::string chiffres;
        for (std::uint32_t c = sortie.code; c != 0; c >>= 4) chiffres.insert(chiffres.begin(), hexa[c & 15]);
        return "exit code: 0x" + chiffres;
    }
    return "exit code: " + std::to_string(sortie.code);
}

std::vector<IssueCanal> envoyer_alertes(const Reglages& reglages, const Alerte& alerte,
                                        const ServicesAlertes& services) {
    std::vector<IssueCanal> issues;
    if (reglages.pushover) issues.push_back({std::string(canal_pushover), envoyer_pushover(alerte, services)});
    if (reglages.ntfy) issues.push_back({std::string(canal_ntfy), envoyer_ntfy(reglages, alerte, services)});
    if (reglages.commande_active && !texte_net(reglages.commande).empty())
        issues.push_back({std::string(canal_commande), executer_commande(reglages, alerte, services)});
    return issues;
}

void traiter_alertes(Reglages reglages, std::vector<Alerte> alertes, const ServicesAlertes& services) {
    for (const Alerte& alerte : alertes) {
        bool passee = false;
        for (const auto& issue : envoyer_alertes(reglages, alerte, services)) passee = passee || issue.resultat.ok();
        if (!passee) continue;
        // Only the date changes, on the file as it is now: the window saves
        // its own changes meanwhile.
        (void)modifier_reglages([&](Reglages& actuels) {
            for (auto& l : actuels.lecteurs) {
                if (l.lettre == alerte.lecteur) {
                    l.derniere_alerte = ecrire_rfc3339(maintenant());
                    break;
                }
            }
        });
    }
}

void tester_alertes(Reglages reglages, Alerte alerte, std::shared_ptr<ResultatTestAlertes> resultat,
                    const ServicesAlertes& services) {
    std::string resume;
    for (const auto& issue : envoyer_alertes(reglages, alerte, services)) {
        if (issue.resultat.ok()) continue;
        if (!resume.empty()) resume += " · ";
        resume += issue.canal + " : " + issue.resultat.erreur();
    }
    {
        std::lock_guard garde(resultat->verrou);
        resultat->etat = resume.empty() ? ResultatTestAlertes::Etat::envoyee : ResultatTestAlertes::Etat::echec;
        resultat->texte = std::move(resume);
    }
    services.rafraichir();
}

}  // namespace tolvex
