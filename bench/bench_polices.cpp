// New characters reaching the font atlas while the window keeps drawing, in
// headless frames (an ImGui context of 1180 x 800 with the theme's fonts, no
// window and no GPU): names of 3000 distinct CJK characters found 100 to a
// frame, as an analysis shows them, then one more character typed. Each
// frame notes the new characters between frames as the window does, draws
// 40 rows of names and, when the atlas changed, takes its texture data as a
// renderer does. Prints the longest gap between two frames and the time
// until every character has its glyph.
//
// bench_polices [CHARACTERS]
//   CHARACTERS  how many distinct CJK characters the names hold (3000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>

#include "aide/police_fixture.hpp"
#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "commun/utf.hpp"
#include "theme/theme.hpp"

using namespace tolvex;
using Horloge = std::chrono::steady_clock;

namespace {

double ms(Horloge::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Mesure {
    double plus_longue = 0;  // ms between two frame starts
    double jusqu_aux_glyphes = 0;  // ms from the first character to the last glyph
    int trames = 0;
    int reconstructions = 0;
};

bool tous_dessines(const std::vector<char32_t>& codes) {
    ImFont* f = theme::police(theme::Famille::Proportionnelle, 14);
    if (!f) return false;
    for (char32_t c : codes)
        if (!f->FindGlyphNoFallback(static_cast<ImWchar>(c))) return false;
    return true;
}

// Frames until every character of codes has a glyph, codes reaching the
// window par_trame to a frame; 20 s at most.
Mesure mesurer(ImGuiContext* contexte, const std::vector<char32_t>& codes, std::size_t par_trame) {
    Mesure m;
    ImGuiIO& io = ImGui::GetIO();
    std::size_t donnes = 0;
    const Horloge::time_point debut = Horloge::now();
    Horloge::time_point precedente = debut;
    while (ms(Horloge::now() - debut) < 20000) {
        const Horloge::time_point t = Horloge::now();
        if (m.trames > 0 && ms(t - precedente) > m.plus_longue) m.plus_longue = ms(t - precedente);
        precedente = t;
        const std::size_t n = std::min(par_trame, codes.size() - donnes);
        const std::vector<char32_t> nouveaux(codes.begin() + donnes, codes.begin() + donnes + n);
        donnes += n;
        if (theme::actualiser_polices(contexte, nouveaux)) {
            ++m.reconstructions;
            unsigned char* pixels = nullptr;
            int l = 0, h = 0;
            io.Fonts->GetTexDataAsRGBA32(&pixels, &l, &h);
        }
        ImGui::NewFrame();
        ImGui::Begin("noms");
        for (std::size_t i = 0; i < 40 && i < donnes; ++i) {
            std::string nom;
            for (std::size_t k = 0; k < 6; ++k)
                ajouter_utf8(nom, codes[(i * 6 + k + donnes - std::min(donnes, std::size_t(240))) % donnes]);
            ImGui::TextUnformatted(nom.c_str());
        }
        ImGui::End();
        ImGui::Render();
        ++m.trames;
        if (donnes == codes.size() && tous_dessines(codes)) {
            m.jusqu_aux_glyphes = ms(Horloge::now() - debut);
            break;
        }
    }
    const double derniere = ms(Horloge::now() - precedente);
    if (derniere > m.plus_longue) m.plus_longue = derniere;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const int nombre = argc > 1 ? std::atoi(argv[1]) : 3000;
    std::vector<char32_t> cjk;
    for (int i = 0; i < nombre; ++i) cjk.push_back(static_cast<char32_t>(0x4E00 + i));
    const char32_t tape = static_cast<char32_t>(0x4E00 + nombre);

    // A fonts folder whose Chinese fallback holds every one of them.
    namespace fs = std::filesystem;
    const fs::path windir = fs::temp_directory_path() / fmt::format("tolvex-bench-polices-{}", std::rand());
    fs::create_directories(windir / "Fonts");
    {
        std::vector<char32_t> tous = cjk;
        tous.push_back(tape);
        const std::vector<std::uint8_t> octets = test::collection_fixture(test::police_fixture(tous, 1000));
        std::ofstream f(windir / "Fonts" / "msyh.ttc", std::ios::binary);
        f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    }
    definir_variable("WINDIR", chemin_depuis_natif(windir));

    ImGuiContext* contexte = ImGui::CreateContext();
    theme::installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1180, 800);
    io.DeltaTime = 1.0f / 60;
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int l = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &l, &h);

    const Mesure analyse = mesurer(contexte, cjk, 100);
    std::printf("%d CJK characters, 100 a frame: longest frame gap %.1f ms, every glyph after %.0f ms "
                "(%d frames, %d atlas swaps)\n",
                nombre, analyse.plus_longue, analyse.jusqu_aux_glyphes, analyse.trames, analyse.reconstructions);
    const Mesure frappe = mesurer(contexte, {tape}, 1);
    std::printf("one character typed: longest frame gap %.1f ms, its glyph after %.0f ms (%d frames)\n",
                frappe.plus_longue, frappe.jusqu_aux_glyphes, frappe.trames);
    io.Fonts->GetTexDataAsRGBA32(&pixels, &l, &h);
    std::printf("atlas texture %d x %d\n", l, h);

    ImGui::DestroyContext(contexte);
    std::error_code e;
    fs::remove_all(windir, e);
    return analyse.jusqu_aux_glyphes > 0 && frappe.jusqu_aux_glyphes > 0 ? 0 : 1;
}
