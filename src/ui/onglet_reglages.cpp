// The Settings tab. Not built yet: the frame alone shows.
#include "ui/onglets.hpp"

namespace tolvex {

void afficher_onglet_reglages(Application&) {}

}  // namespace tolvex
