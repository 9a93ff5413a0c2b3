#pragma once
// The rows of a long grid drawn only where they can be seen. The first
// time (or once the measures are cleared) every row is drawn, and its
// height and what each column held are kept; after that the rows out of
// view are stood in for by empty rows of the same total height, two when
// their number is even so that the stripes of the rows in view stay, and
// what they held still counts for the columns' automatic widths. The
// layout is thus the one a full drawing gives.
#include <algorithm>
#include <cstddef>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/mesure_lignes.hpp"

namespace tolvex::ui {

// Inside a grid, after its header row: ligne(i) draws row i, TableNextRow
// included. vue is the visible area (the window's clip rectangle, taken
// before the grid began).
template <class Ligne>
void lignes_visibles(std::size_t n, MesureLignes& mesure, const ImRect& vue, Ligne ligne) {
    ImGuiTable* table = ImGui::GetCurrentTable();
    // The top of the next row, once the previous one is closed.
    const auto haut = [&] {
        if (table->IsInsideRow) ImGui::TableEndRow(table);
        return table->RowPosY2;
    };
    const auto colonnes = static_cast<std::size_t>(table->ColumnsCount);
    if (mesure.hauteurs.size() != n || mesure.contenus.size() != colonnes) {
        mesure.hauteurs.assign(n, 0);
        float y = haut();
        for (std::size_t i = 0; i < n; ++i) {
            ligne(i);
            const float bas = haut();
            mesure.hauteurs[i] = bas - y;
            y = bas;
        }
        mesure.contenus.resize(colonnes);
        for (std::size_t c = 0; c < colonnes; ++c) {
            const ImGuiTableColumn& col = table->Columns[static_cast<int>(c)];
            mesure.contenus[c] = col.ContentMaxXUnfrozen - col.WorkMinX;
        }
        return;
    }
    const std::vector<float>& h = mesure.hauteurs;
    const auto remplir = [&](std::size_t de, std::size_t a) {
        if (de >= a) return;
        float total = 0;
        for (std::size_t i = de; i < a; ++i) total += h[i];
        if ((a - de) % 2 == 0) {
            ImGui::TableNextRow(0, h[de]);
            total -= h[de];
        }
        ImGui::TableNextRow(0, total);
    };
    std::size_t i = 0;
    float y = haut();
    while (i < n && y + h[i] < vue.Min.y) y += h[i++];
    remplir(0, i);
    while (i < n && haut() <= vue.Max.y) ligne(i++);
    remplir(i, n);
    haut();
    for (std::size_t c = 0; c < colonnes; ++c) {
        ImGuiTableColumn& col = table->Columns[static_cast<int>(c)];
        col.ContentMaxXUnfrozen = std::max(col.ContentMaxXUnfrozen, col.WorkMinX + mesure.contenus[c]);
    }
}

}  // namespace tolvex::ui
