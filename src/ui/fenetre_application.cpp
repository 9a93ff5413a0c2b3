/*
 * Joins the application's state to the window runner: it prepares the theme, publishes the repaint
 * request and builds the state, which is then drawn once per frame. A frame runs its opening
 * steps, then the panels, then the dialogs that are due. When the window ends, the state is wound
 * up before a_la_fin receives it.
 */
#include "ui/fenetre_application.hpp"

#include "analyse/analyses.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/dialogue_editeur.hpp"
#include "ui/dialogue_menage.hpp"
#include "ui/dialogue_retrait.hpp"

namespace tolvex {

std::unique_ptr<FenetreApplication> creer_application(const ui::ContexteCreation& contexte,
                                                      std::shared_ptr<FenetresPartagees> fenetres,
                                                      const OptionsDemarrage& options) {
    theme::installer_theme(contexte.imgui);
    // Only the first publication counts; a later one is dropped.
    if (contexte.reveil) publier_contexte_fenetre([reveil = contexte.reveil] { reveil->rafraichir(); });
    return std::make_unique<FenetreApplication>(initialiser_application(std::move(fenetres), options));
}

void mettre_a_jour_fenetre(tolvex::Application& app, ui::Fenetre& fenetre) {
    debut_de_trame(app, fenetre);
    afficher_panneaux(app);
    // Tested after the panels, so a dialog that one of them opens appears in the same frame.
    if (app.plan) afficher_dialogue_menage(app);
    // Whatever the tab: the Explorer and What grew open the editor too.
    if (app.editeur.ouvert()) afficher_editeur(app);
    if (app.retrait) afficher_retrait(app);
}

void FenetreApplication::mettre_a_jour(ui::Fenetre& fenetre) { mettre_a_jour_fenetre(etat_, fenetre); }

void FenetreApplication::quitter() {
    quitter_application(etat_);
    if (a_la_fin) a_la_fin(etat_);
}

}  // namespace tolvex
