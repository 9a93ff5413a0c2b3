#include "ui/mise_en_page.hpp"

#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

namespace tolvex::ui {

namespace {

// Half a point: ImGui floors the content sizes it keeps.
bool differe(float a, float b) { return std::fabs(a - b) > 0.5f; }

bool fenetre_reglee(const ImGuiWindow& w) {
    if (w.AutoFitFramesX > 0 || w.AutoFitFramesY > 0 || w.HiddenFramesCannotSkipItems > 0) return false;
    // What the next frame will take as the window's content size.
    const float x = w.ContentSizeExplicit.x != 0 ? w.ContentSizeExplicit.x
                                                 : std::floor(w.DC.CursorMaxPos.x - w.DC.CursorStartPos.x);
    const float y = w.ContentSizeExplicit.y != 0 ? w.ContentSizeExplicit.y
                                                 : std::floor(w.DC.CursorMaxPos.y - w.DC.CursorStartPos.y);
    return !differe(x, w.ContentSize.x) && !differe(y, w.ContentSize.y);
}

bool table_reglee(ImGuiTable& t) {
    for (int c = 0; c < t.ColumnsCount; ++c) {
        ImGuiTableColumn& colonne = t.Columns[c];
        if (!colonne.IsEnabled) continue;
        if (colonne.AutoFitQueue != 0) return false;
        // The width the next frame will give the column from this frame's contents.
        if (differe(ImGui::TableGetColumnWidthAuto(&t, &colonne), colonne.WidthAuto)) return false;
    }
    return true;
}

}  // namespace

bool mise_en_page_reglee(ImGuiContext& g) {
    for (ImGuiWindow* w : g.Windows)
        if (w->Active && !fenetre_reglee(*w)) return false;
    for (int i = 0; i < g.Tables.GetMapSize(); ++i) {
        ImGuiTable* t = g.Tables.TryGetMapData(i);
        if (t && t->LastFrameActive == g.FrameCount && !table_reglee(*t)) return false;
    }
    return true;
}

}  // namespace tolvex::ui
