// The Explorer tab. Not built yet: the frame alone shows.
#include "ui/onglets.hpp"

namespace tolvex {

void afficher_onglet_explorer(Application&) {}

}  // namespace tolvex
