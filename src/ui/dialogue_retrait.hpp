#pragma once
// The removal confirmation, drawn while a removal awaits an answer.
#include "ui/application.hpp"

namespace tolvex {

// Asks before a personal entry leaves the catalogue; nothing on the disk
// is touched either way.
void afficher_retrait(Application& app);

}  // namespace tolvex
