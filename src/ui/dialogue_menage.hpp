#pragma once
// The clean-up confirmation, drawn while a plan is pending.
#include "ui/application.hpp"

namespace tolvex {

// The window with its content; a confirmation starts the run, a
// cancellation or the close button drops the plan.
void afficher_dialogue_menage(Application& app);

}  // namespace tolvex
