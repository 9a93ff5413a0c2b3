#pragma once
// The culprit editor, drawn while the editor is open, whatever the tab.
#include "donnees/enregistrements.hpp"
#include "ui/application.hpp"

namespace tolvex {

// The window on coupable_edite; a save puts it into the catalogue, a
// cancellation or the close button drops it.
void afficher_editeur(Application& app);
// The action part of the form, changing the action in place.
void editer_action(Action& action);

}  // namespace tolvex
