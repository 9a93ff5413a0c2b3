// The culprit editor: name, type, path, threshold, cleanup action and note
// of the copy being written, then Save or Cancel.
#include "ui/dialogue_editeur.hpp"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "systeme/systeme.hpp"
#include "theme/theme.hpp"
#include "ui/cadre.hpp"
#include "ui/champ_nombre.hpp"
#include "ui/dialogue_place.hpp"
#include "ui/styles.hpp"
#include "ui/vue_catalogue.hpp"
#include "ui/vue_editeur.hpp"

namespace tolvex {

using theme::vers_imgui_vec;
using ui::afficher;
using ui::legende;
using ui::texte;

namespace {

constexpr float largeur_dialogue = 620;
constexpr float largeur_champ = 460;

// The text lines plus the frame's padding above and below: with a 16-point line and a vertical
// padding of 4, three lines make 16 * 3 + 4 * 2 = 56.
float hauteur_lignes(int lignes) {
    return ImGui::GetTextLineHeight() * static_cast<float>(lignes) + ImGui::GetStyle().FramePadding.y * 2;
}

// A label of the left column, level with the field beside it.
void etiquette(const std::string& t) {
    // Opens a row, writes the label in column 0 and leaves the cursor in column 1, so that the
    // next widget the caller submits lands beside it. Valid only between BeginTable and EndTable.
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    afficher(texte(t));
    ImGui::TableSetColumnIndex(1);
}

// A drop-down list over one of the two tables; true with the chosen key.
bool liste(const char* id, float largeur, const std::string& affiche, const std::vector<TypeCatalogue>& choix,
           std::string_view actuel, bool en, std::string_view& choisi) {
    bool change = false;
    ImGui::SetNextItemWidth(largeur);
    if (ImGui::BeginCombo(id, affiche.c_str())) {
        for (const TypeCatalogue& c : choix) {
            // A click on the entry already chosen also counts as a choice. choisi is written only
            // here, so a caller may read it only after a true result.
            if (ImGui::Selectable(c.libelle(en), actuel == c.cle)) {
                choisi = c.cle;
                change = true;
            }
        }
        // Only inside the if: ImGui wants EndCombo just when BeginCombo returned true, that is
        // while the list is open.
        ImGui::EndCombo();
    }
    return change;
}

// Pasted or doubled white space turns into one separator at once; the
// cursor keeps its place among the words.
int normaliser_saisie(ImGuiInputTextCallbackData* d) {
    const std::string_view saisie(d->Buf, static_cast<std::size_t>(d->BufTextLen));
    const std::string propre = normaliser_arguments(saisie);
    // Most edits need no cleaning; leaving here keeps ImGui's own cursor and selection untouched.
    if (propre == saisie) return 0;
    // The cursor goes after what the text before it becomes once normalised: if "a  b" turns into
    // "a b", a cursor at 4 goes to 3. This must come before DeleteChars, because saisie is a view
    // on the very buffer that call changes; propre is a copy and survives it.
    const std::size_t curseur = normaliser_arguments(saisie.substr(0, static_cast<std::size_t>(d->CursorPos))).size();
    d->DeleteChars(0, d->BufTextLen);
    d->InsertChars(0, propre.data(), propre.data() + propre.size());
    // InsertChars moves the cursor too, so it is placed last. The bound keeps it inside the new
    // text should the part before it, normalised alone, be longer than the whole. Both selection
    // ends follow, since their old offsets belong to the replaced text.
    d->CursorPos = static_cast<int>(std::min(curseur, propre.size()));
    d->SelectionStart = d->SelectionEnd = d->CursorPos;
    return 0;
}

// T is deduced from the value and from the bound, so both must have exactly the same type; it then
// selects the matching champ_nombre overload. The lower bound is 0.
template <class T>
void champ_entier(const char* id, T& valeur, T max, std::string_view suffixe) {
    ImGui::SetNextItemWidth(90);
    ui::champ_nombre(id, valeur, T{0}, max, 1.0f, suffixe);
}

// Every field writes straight into app.coupable_edite, with no buffer in between. What becomes of
// that copy is settled by afficher_editeur once the window is drawn.
void formulaire(Application& app, const TextesEditeur& t) {
    const bool en = anglais.load();
    Coupable& c = app.coupable_edite;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 5));
    if (ImGui::BeginTable("##formulaire", 2, ImGuiTableFlags_SizingFixedFit)) {
        etiquette(t.nom);
        ImGui::SetNextItemWidth(largeur_champ);
        ImGui::InputText("##nom", &c.nom);

        etiquette(t.type);
        std::string_view type;
        // The key is assigned after the list has returned: its loop compares every entry with the
        // current type, which must not change meanwhile.
        if (liste("##type", 300, libelle_type(c.type, en), types_coupable, c.type, en, type)) c.type = type;

        etiquette(t.chemin);
        ImGui::SetNextItemWidth(largeur_champ);
        ImGui::InputText("##chemin", &c.chemin);
        afficher(legende(t.note_chemin));

        etiquette(t.seuil);
        ImGui::SetNextItemWidth(120);
        // Half a unit per point of drag: 10 points to the right add 5.0, within 0 to 5000. The
        // double overload shows one decimal.
        ui::champ_nombre("##seuil", c.seuil_go, 0.0, 5000.0, 0.5f, "");

        etiquette(t.nettoyage);
        editer_action(c.action);

        etiquette(t.note);
        ImGui::InputTextMultiline("##note", &c.note, ImVec2(largeur_champ, hauteur_lignes(2)));
        ImGui::EndTable();
    }
    // Outside the if, because the push above happens whether or not BeginTable accepts the table.
    ImGui::PopStyleVar();
}

}  // namespace

void editer_action(Action& action) {
    const bool en = anglais.load();
    const TextesAction t = textes_action(en);
    std::string_view cle;
    // The choice is applied before the variant is looked at, so the fields of the new action
    // appear in the same frame. Pointers from get_if must be taken after it, as a change of
    // alternative would leave earlier ones dangling. An action that is none of the three tested
    // below shows the list alone.
    if (liste("##action", 300, libelle_action(action, en), types_action, cle_action(action), en, cle))
        choisir_action(action, cle);

    if (auto* s = std::get_if<Supprimer>(&action)) {
        ImGui::AlignTextToFramePadding();
        afficher(texte(t.motif));
        ImGui::SameLine();
        ImGui::SetNextItemWidth(110);
        ImGui::InputText("##motif", &s->motif);
        ImGui::SameLine();
        afficher(texte(t.plus_de));
        ImGui::SameLine();
        // The bound is written with the field's own type, 32 bits here and 64 for the size; a
        // plain 3650 would be an int and the template would not match.
        champ_entier("##jours", s->jours, std::uint32_t{3650}, t.suffixe_jours);
        ImGui::SameLine();
        afficher(texte(t.au_moins));
        ImGui::SameLine();
        champ_entier("##taille", s->taille_min_mo, std::uint64_t{1000000}, t.suffixe_mo);
        afficher(legende(t.note_supprimer));
    } else if (auto* p = std::get_if<Programme>(&action)) {
        ImGui::SetNextItemWidth(140);
        ImGui::InputTextWithHint("##exe", t.indice_exe.c_str(), &p->exe);
        ImGui::SameLine();
        // Rebuilt from the arguments at every frame; while it is being
        // typed in, the field keeps the text that the callback cleaned.
        std::string champ = joindre_arguments(p->args);
        ImGui::SetNextItemWidth(310);
        // True only in a frame where the text changed, so arguments nobody edits are never split
        // again from their joined form.
        if (ImGui::InputTextWithHint("##args", t.indice_args.c_str(), &champ, ImGuiInputTextFlags_CallbackEdit,
                                     normaliser_saisie))
            p->args = decouper_arguments(champ);
    } else if (auto* ps = std::get_if<Powershell>(&action)) {
        ImGui::InputTextMultiline("##script", &ps->script, ImVec2(largeur_champ, hauteur_lignes(3)));
        afficher(legende(t.note_powershell));
    }
}

void afficher_editeur(Application& app) {
    if (!app.editeur.ouvert()) return;
    const TextesEditeur t = textes_editeur(app.editeur, anglais.load());
    // The title follows the mode and the language; the window keeps one identity.
    const std::string titre = t.titre + "###editeur";
    // Needs the same string as Begin below, since the window is looked up by name to find its
    // position. At least 620 points wide, with no upper bound but the room in the main window.
    ui::placer_dialogue(titre.c_str(), largeur_dialogue, FLT_MAX);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, vers_imgui_vec(theme::fond_fenetre));
    bool ouvert = true;
    bool enregistrer = false, annuler = false;
    if (ImGui::Begin(titre.c_str(), &ouvert,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize)) {
        formulaire(app, t);
        if (app.erreur_editeur) afficher(texte(*app.erreur_editeur).en(theme::danger));
        espace_vertical(8);
        enregistrer = ui::bouton_principal(t.enregistrer);
        ImGui::SameLine();
        annuler = ui::bouton_secondaire(t.annuler);
    }
    // Called whatever Begin returned, unlike EndTable and EndCombo; the style colour is popped on
    // the same terms.
    ImGui::End();
    ImGui::PopStyleColor();
    // Acted on only after End, so that the culprit the form refers to does not change or go away
    // while its widgets are being drawn. The close button shows as ouvert turned false by Begin
    // and counts as a cancellation.
    if (enregistrer)
        enregistrer_editeur(app);
    else if (annuler || !ouvert)
        fermer_editeur(app);
}

}  // namespace tolvex
