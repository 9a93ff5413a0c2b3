#pragma once
// What a long grid keeps of its rows to draw only those in view
// (lignes_visibles.hpp): no GUI here, so that the view caches can hold it.
#include <vector>

namespace tolvex::ui {

struct MesureLignes {
    std::vector<float> hauteurs;  // one per row
    std::vector<float> contenus;  // per column, from its left edge
    void effacer() {
        hauteurs.clear();
        contenus.clear();
    }
};

}  // namespace tolvex::ui
