// The What grew tab. Not built yet: the frame alone shows.
#include "ui/onglets.hpp"

namespace tolvex {

void afficher_onglet_croissance(Application&) {}

}  // namespace tolvex
