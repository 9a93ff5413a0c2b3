#pragma once
// The tabs of the central panel, one file each (onglet_<name>.cpp). A tab
// draws inside the central panel's scroll area from the Application; it
// records the clicks of a list while drawing it and applies them once the
// list is drawn (and any lock taken for it is released).
#include "ui/application.hpp"

namespace tolvex {

// Tab 0. The frame has already drawn the no-analysis card when the drive
// has no analysis, and calls this only otherwise.
void afficher_onglet_bilan(Application& app);

}  // namespace tolvex
