#pragma once
// The Application driven by the window runner: built once the window
// exists, then one mettre_a_jour_fenetre per frame.
#include <functional>
#include <memory>

#include "systeme/drapeaux.hpp"
#include "ui/application.hpp"
#include "ui/fenetre.hpp"

namespace tolvex {

class FenetreApplication final : public ui::Application {
public:
    explicit FenetreApplication(tolvex::Application etat) : etat_(std::move(etat)) {}
    void mettre_a_jour(ui::Fenetre& fenetre) override;
    void quitter() override;
    const tolvex::Application& etat() const { return etat_; }
    // Called with the final state when the window ends.
    std::function<void(const tolvex::Application&)> a_la_fin;

private:
    tolvex::Application etat_;
};

// Fonts and theme on the context, the repaint request published for the
// background threads, then the state (initialiser_application).
std::unique_ptr<FenetreApplication> creer_application(const ui::ContexteCreation& contexte,
                                                      std::shared_ptr<FenetresPartagees> fenetres,
                                                      const OptionsDemarrage& options);

// One frame: steps 1 to 5, the panels, then the dialogs.
void mettre_a_jour_fenetre(tolvex::Application& app, ui::Fenetre& fenetre);

}  // namespace tolvex
