#pragma once
// The alert channels beside the balloon: Pushover, ntfy and a PowerShell
// command. A sending blocks until every enabled channel is done; the
// periodic alert records derniere_alerte when one got through, the test
// alert leaves its failures for the Settings tab.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analyse/analyses.hpp"
#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"
#include "donnees/secrets.hpp"
#include "menage/plateforme.hpp"

namespace tolvex {

struct Alerte {
    std::string lecteur;       // as written in its ReglageLecteur, "C:"
    std::uint64_t libre = 0;   // whole GB of 2^30 bytes, rounded down
    std::uint64_t seuil = 0;   // GB
    bool operator==(const Alerte&) const = default;
};

// In the display language of the moment; they also serve the balloons.
std::string titre_alerte(const Alerte& alerte);
std::string message_alerte(const Alerte& alerte);

inline constexpr std::string_view canal_pushover = "Pushover";
inline constexpr std::string_view canal_ntfy = "ntfy";
inline constexpr std::string_view canal_commande = "Commande";

// One attempted channel: its name and its outcome.
struct IssueCanal {
    std::string canal;
    Resultat<void> resultat;
};

// What the channels reach outside: the real ones by default, replaced by
// tests.
struct ServicesAlertes {
    std::function<std::optional<std::string>(std::string_view cle)> lire_secret = [](std::string_view cle) {
        return tolvex::lire_secret(cle);
    };
    // Runs a program hidden; the error is the system's start-error text.
    std::function<Resultat<ExecutionBrute>(std::string_view programme, const std::vector<std::string>& arguments)>
        lancer = [](std::string_view programme, const std::vector<std::string>& arguments) {
            return lancer_programme(programme, arguments);
        };
    // Asks the window for a repaint once the test outcome is left.
    std::function<void()> rafraichir = [] { demander_rafraichissement(); };
    // Scheme and host of the Pushover API; the path is fixed.
    std::string adresse_pushover = "https://api.pushover.net";
};

// Pushover, ntfy, then the command, each when enabled. Never retries and
// records nothing.
std::vector<IssueCanal> envoyer_alertes(const Reglages& reglages, const Alerte& alerte,
                                        const ServicesAlertes& services = {});

// The command text: every {lecteur}, then every {libre}, then every {seuil}
// replaced; nothing quoted.
std::string construire_commande(std::string_view modele, const Alerte& alerte);
// The failure text of a command that did not end with 0, or that could not
// start; nothing when it succeeded.
std::optional<std::string> echec_commande(const Resultat<ExecutionBrute>& execution);

// Body of the periodic alert thread: each alert in turn, and when at least
// one channel got through, derniere_alerte of that drive set to now in
// reglages.json (loaded and saved again for each such alert).
void traiter_alertes(Reglages reglages, std::vector<Alerte> alertes, const ServicesAlertes& services = {});

// The test-alert outcome shared with the Settings tab, behind its lock.
struct ResultatTestAlertes {
    enum class Etat { rien, envoyee, echec };
    std::mutex verrou;
    Etat etat = Etat::rien;
    std::string texte;  // the summary of the failures when etat is echec
};

// Body of the test-alert thread: leaves envoyee or echec with the failures
// joined by " · ", then asks for a repaint. Never records anything.
void tester_alertes(Reglages reglages, Alerte alerte, std::shared_ptr<ResultatTestAlertes> resultat,
                    const ServicesAlertes& services = {});

}  // namespace tolvex
