#pragma once
// Whether the frame just drawn shows its layout settled. ImGui measures
// contents during a frame and sizes windows, tables and columns from that
// measure in the next one, so a grid or a window seen for the first time
// (or whose contents changed) is drawn squeezed at least once.
struct ImGuiContext;

namespace tolvex::ui {

// After ImGui::Render (or EndFrame), before the next NewFrame: true when no
// window or table column is still fitting itself to its contents, and the
// contents measured in this frame are those this frame was laid out for.
bool mise_en_page_reglee(ImGuiContext& contexte);

}  // namespace tolvex::ui
