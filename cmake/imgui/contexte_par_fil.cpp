// The current context of each thread (imconfig.h names it GImGui): fonts
// are built off the window's thread, and ImGui's allocations count
// themselves in the current context's metrics.
#include "imgui.h"

thread_local ImGuiContext* TolvexContexteImGui = nullptr;
