// The program's entry: command line, language and first drive, elevated
// relaunch, single instance, then the window with its application creator.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyse/analyses.hpp"
#include "commun/environnement.hpp"
#include "demarrage/instance.hpp"
#include "demarrage/options.hpp"
#include "donnees/reglages.hpp"
#include "systeme/drapeaux.hpp"
#include "systeme/systeme.hpp"
#include "ui/fenetre.hpp"
#include "ui/fenetre_application.hpp"
#include "ui/icone.hpp"
#include "ui/vue_cadre.hpp"
#include "zone/zone.hpp"

namespace tolvex {
namespace {

// Records the window handle, starts the notification-area thread outside
// capture mode, queues the first analyses and builds the state.
std::unique_ptr<FenetreApplication> construire_application(const ui::ContexteCreation& contexte,
                                                           const OptionsDemarrage& options,
                                                           std::shared_ptr<FenetresPartagees> fenetres) {
    if (contexte.poignee_native) fenetres->fenetre.store(contexte.poignee_native);
    std::vector<std::string> actifs;
    if (!options.capture) {
        // Without a native handle (Linux) the notification area reaches the
        // window through its wake-up side.
        if (const auto reveil = contexte.reveil) {
            definir_acces_fenetre({[reveil] { reveil->demander_affichage(); }, [reveil] { reveil->demander_fermeture(); }});
            // A later start shows this window.
            ecouter_instances([reveil] { reveil->demander_affichage(); });
        }
        demarrer_zone(fenetres);
        actifs = trier_lecteurs_actifs(charger_reglages());
    }
    lancer_analyses(lecteurs_a_analyser(std::move(actifs), options.lecteur));
    return creer_application(contexte, std::move(fenetres), options);
}

ui::OptionsFenetre options_fenetre(bool demarrage, bool capture) {
    ui::OptionsFenetre o;
    o.titre = "Tolvex";
    o.largeur = 1180;
    o.hauteur = 800;
    o.largeur_min = 860;
    o.hauteur_min = 560;
    o.icone = ui::decoder_icone();
    o.visible = !demarrage;
    if (capture) {
        // Off every screen, never in front, no taskbar button; a fixed frame
        // step gives the same images from one run to the next.
        o.position = std::pair{-20000, -20000};
        o.activer = false;
        o.barre_des_taches = false;
        o.pas_fixe = 0.1f;
    }
    return o;
}

int demarrer(int argc, char** argv) {
    preparer_environnement();
    const std::vector<std::string> arguments = arguments_processus(argc, argv);
    const OptionsLigne ligne = lire_options(arguments);
    if (ligne.demo) mode_demo.store(true);
    const std::uint8_t onglet = ligne.onglet ? choisir_onglet_depart(*ligne.onglet) : onglet_bilan;

    std::optional<Reglages> reglages;
    auto lire_reglages = [&]() -> const Reglages& {
        if (!reglages) reglages = charger_reglages();
        return *reglages;
    };
    choisir_langue(ligne.langue ? *ligne.langue : lire_reglages().langue);
    const std::string lecteur =
        ligne.lecteur ? normaliser_lecteur(*ligne.lecteur) : choisir_premier_lecteur(std::nullopt, lire_reglages());

    const bool capture = ligne.capture.has_value();
    if (!ligne.sans_admin && !capture && !est_administrateur()) {
        if (relancer_en_admin(joindre_arguments(citer_arguments(arguments)))) return 0;
    }
    if (!capture && !prendre_instance_unique()) {
        ramener_instance();
        return 0;
    }
    supprimer_ancien_executable();
    const bool admin = est_administrateur();
    if (admin) (void)activer_privilege_sauvegarde();
    enregistrer_releves.store(admin && !capture);

    const OptionsDemarrage options{lecteur, ligne.capture, ligne.explorer, admin, onglet};
    auto fenetres = std::make_shared<FenetresPartagees>();
    bool capture_abandonnee = false;
    const auto resultat = ui::executer_fenetre(
        options_fenetre(ligne.demarrage, capture), [&](const ui::ContexteCreation& contexte) {
            auto application = construire_application(contexte, options, fenetres);
            application->a_la_fin = [&capture_abandonnee](const Application& etat) {
                capture_abandonnee = etat.capture_abandonnee;
            };
            return std::unique_ptr<ui::Application>(std::move(application));
        });
    // Background threads may still run: the process ends without them.
    if (!resultat) {
        std::fprintf(stderr, "Error: %s\n", resultat.erreur().c_str());
        finir_programme(1);
    }
    finir_programme(capture_abandonnee ? 1 : 0);
}

}  // namespace
}  // namespace tolvex

int main(int argc, char** argv) { return tolvex::demarrer(argc, argv); }
