// Dear ImGui's drag value, with the text input of our own: ImGui's would
// read "2,5" as 25, "-5" in an unsigned field as its maximum and "*1e400"
// as NaN.
#include "ui/champ_nombre.hpp"

#include <list>
#include <string>
#include <type_traits>

#include <imgui.h>
#include <imgui_internal.h>

#include "format/nombre.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex::ui {
namespace {

// The text typed into a field, kept from frame to frame until the field is
// left. A field left in the frame another one opens in is read on its next
// frame, so each keeps its own.
struct Saisie {
    const ImGuiContext* contexte = nullptr;
    ImGuiID id = 0;
    std::string texte, initial;
    int trame = 0;  // the last frame the field was typed into
};

std::list<Saisie>& saisies() {
    static std::list<Saisie> s;
    return s;
}

// The field's own; those of fields no longer drawn are dropped.
Saisie* saisie_de(const ImGuiContext& g, ImGuiID id) {
    Saisie* trouvee = nullptr;
    for (auto it = saisies().begin(); it != saisies().end();) {
        if (it->contexte == &g && (it->trame == g.FrameCount || it->trame == g.FrameCount - 1)) {
            if (it->id == id) trouvee = &*it;
            ++it;
        } else {
            it = saisies().erase(it);
        }
    }
    return trouvee;
}

int redimensionner(ImGuiInputTextCallbackData* d) {
    if (d->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* texte = static_cast<std::string*>(d->UserData);
        texte->resize(static_cast<std::size_t>(d->BufTextLen));
        d->Buf = texte->data();
    }
    return 0;
}

template <class T>
constexpr ImGuiDataType type_imgui() {
    if constexpr (std::is_same_v<T, std::uint64_t>) return ImGuiDataType_U64;
    else if constexpr (std::is_same_v<T, std::uint32_t>) return ImGuiDataType_U32;
    else return ImGuiDataType_Double;
}

// The format only sets the drag's rounding, as for ImGui's drag value; the
// text shown is ours.
template <class T>
constexpr const char* format_glissement() {
    if constexpr (std::is_same_v<T, std::uint64_t>) return "%llu";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "%u";
    else return "%.1f";
}

template <class T>
bool champ(const char* id_texte, T& valeur, T min, T max, float vitesse, std::string_view suffixe) {
    ImGuiWindow* fenetre = ImGui::GetCurrentWindow();
    if (fenetre->SkipItems) return false;
    ImGuiContext& g = *GImGui;
    const ImGuiStyle& style = g.Style;
    const ImGuiID id = fenetre->GetID(id_texte);
    const bool en_anglais = anglais.load();
    const FormeNombre forme{static_cast<double>(min), static_cast<double>(max), !std::is_floating_point_v<T>,
                            suffixe};

    bool change = false;
    Saisie* s = saisie_de(g, id);
    const bool en_saisie = ImGui::TempInputIsActive(id);
    if (!en_saisie && s) {
        // Left since the last frame; Escape put the first text back.
        if (s->trame == g.FrameCount - 1 && s->texte != s->initial) {
            if (const auto lu = lire_nombre(s->texte, forme, en_anglais)) {
                const T nouvelle = static_cast<T>(*lu);
                change = nouvelle != valeur;
                valeur = nouvelle;
            }
        }
        saisies().remove_if([&](const Saisie& x) { return &x == s; });
        s = nullptr;
    }

    const ImVec2 coin = fenetre->DC.CursorPos;
    const ImRect cadre(coin, ImVec2(coin.x + ImGui::CalcItemWidth(), coin.y + g.FontSize + style.FramePadding.y * 2));
    ImGui::ItemSize(cadre, style.FramePadding.y);
    if (!ImGui::ItemAdd(cadre, id, &cadre, ImGuiItemFlags_Inputable)) return change;

    // Opened as ImGui's drag value opens its text input.
    const bool survole = ImGui::ItemHoverable(cadre, id);
    bool ouvrir = false;
    if (!en_saisie) {
        const bool tabulation = (g.LastItemData.StatusFlags & ImGuiItemStatusFlags_FocusedByTabbing) != 0;
        const bool clic = survole && g.IO.MouseClicked[0];
        const bool double_clic = survole && g.IO.MouseClickedCount[0] == 2;
        if (tabulation || clic || double_clic || g.NavActivateId == id || g.NavActivateInputId == id) {
            ImGui::SetActiveID(id, fenetre);
            ImGui::SetFocusID(id, fenetre);
            ImGui::FocusWindow(fenetre);
            g.ActiveIdUsingNavDirMask = (1 << ImGuiDir_Left) | (1 << ImGuiDir_Right);
            ouvrir = tabulation || (clic && g.IO.KeyCtrl) || double_clic || g.NavActivateInputId == id;
        }
    }

    if (en_saisie || ouvrir) {
        if (!s) {
            const std::string texte = texte_nombre(static_cast<double>(valeur), forme, en_anglais);
            s = &saisies().emplace_back(Saisie{&g, id, texte, texte, 0});
        }
        s->trame = g.FrameCount;
        // The first frame hands the active item over to the text input.
        const bool debut = g.TempInputId != id;
        if (debut) ImGui::ClearActiveID();
        fenetre->DC.CursorPos = cadre.Min;
        // ImGui's public and private flags are two enumerations.
        const ImGuiInputTextFlags drapeaux = static_cast<ImGuiInputTextFlags>(ImGuiInputTextFlags_AutoSelectAll) |
                                             static_cast<ImGuiInputTextFlags>(ImGuiInputTextFlags_NoMarkEdited) |
                                             static_cast<ImGuiInputTextFlags>(ImGuiInputTextFlags_CallbackResize);
        ImGui::InputTextEx(id_texte, nullptr, s->texte.data(), static_cast<int>(s->texte.capacity()) + 1,
                           cadre.GetSize(), drapeaux | static_cast<ImGuiInputTextFlags>(ImGuiInputTextFlags_MergedItem),
                           redimensionner, &s->texte);
        if (debut) g.TempInputId = g.ActiveId;
        return change;
    }

    ImGui::RenderNavHighlight(cadre, id);
    const ImU32 fond = ImGui::GetColorU32(g.ActiveId == id ? ImGuiCol_FrameBgActive
                                          : survole        ? ImGuiCol_FrameBgHovered
                                                           : ImGuiCol_FrameBg);
    ImGui::RenderFrame(cadre.Min, cadre.Max, fond, true, style.FrameRounding);
    if (!change && ImGui::DragBehavior(id, type_imgui<T>(), &valeur, vitesse, &min, &max, format_glissement<T>(),
                                       ImGuiSliderFlags_AlwaysClamp)) {
        ImGui::MarkItemEdited(id);
        change = true;
    }
    const std::string texte = texte_nombre(static_cast<double>(valeur), forme, en_anglais) + std::string(suffixe);
    ImGui::RenderTextClipped(cadre.Min, cadre.Max, texte.data(), texte.data() + texte.size(), nullptr,
                             ImVec2(0.5f, 0.5f));
    return change;
}

}  // namespace

bool champ_nombre(const char* id, std::uint64_t& valeur, std::uint64_t min, std::uint64_t max, float vitesse,
                  std::string_view suffixe) {
    return champ(id, valeur, min, max, vitesse, suffixe);
}

bool champ_nombre(const char* id, std::uint32_t& valeur, std::uint32_t min, std::uint32_t max, float vitesse,
                  std::string_view suffixe) {
    return champ(id, valeur, min, max, vitesse, suffixe);
}

bool champ_nombre(const char* id, double& valeur, double min, double max, float vitesse, std::string_view suffixe) {
    return champ(id, valeur, min, max, vitesse, suffixe);
}

}  // namespace tolvex::ui
