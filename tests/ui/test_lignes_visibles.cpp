// The long grids draw only the rows in view once they know their heights:
// what that draws, scrolled anywhere, is what drawing every row draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "aide/analyse_publiee.hpp"
#include "aide/donnees_temp.hpp"
#include "trame_imgui.hpp"
#include "ui/cadre.hpp"
#include "ui/vue_caches.hpp"

using namespace tolvex;

namespace {

const auto* const donnees = ::testing::AddGlobalTestEnvironment(new test::DonneesTemp);

constexpr std::uint64_t gio = std::uint64_t{1} << 30;

// What the central panel shows: the triangles that reach into their clip
// rectangle, in drawing order (positions, texture and colour), and how far
// it scrolls. Shapes drawn wholly outside the view do not count: the
// toolkit drops them with the clip rectangle.
struct Dessin {
    std::vector<float> triangles;
    float hauteur_contenu = 0;
    bool operator==(const Dessin&) const = default;
};

class LignesVisibles : public test::TrameImGui {
protected:
    void SetUp() override {
        TrameImGui::SetUp();
        app_.lecteur = "C:";
        app_.resultat_test_alertes = std::make_shared<ResultatTestAlertes>();
        // Rows of two heights in the Catalogue (a note on one in seven), of
        // several states and sizes in the Overview, of several path lengths
        // in What grew, compared with the first of two readings.
        for (int i = 0; i < 600; ++i) ajouter_ligne(i);
        app_.releves.resize(2);
        app_.releves[0].date = "2026-12-01T10:00:00+01:00";
        app_.releves[1].date = "2026-12-08T10:00:00+01:00";
    }

    // Row i of each long grid: a culprit in the Catalogue and the
    // Overview, a growth row in What grew.
    void ajouter_ligne(int i) {
        {
            Coupable c;
            c.nom = "Coupable " + std::to_string(i);
            c.type = "dossier";
            c.chemin = "C:\\dossier\\" + std::to_string(i);
            c.seuil_go = 1;
            c.action = i % 3 ? Action{Supprimer{}} : Action{Aucune{}};
            if (i % 7 == 0) c.note = std::string(300, 'n');
            app_.catalogue.perso.push_back(c);
            const Etat etat = i % 5 == 0 ? Etat::ANettoyer : i % 5 == 1 ? Etat::Ok : Etat::Absent;
            app_.etats.push_back(EtatCoupable{c, c.chemin, {}, etat == Etat::Absent ? 0 : gio * (i % 13 + 1),
                                              etat == Etat::Absent ? 0 : gio * (i % 11 + 1), etat});
        }
        // Largest growth first, as the rows come.
        const std::uint64_t avant = gio * static_cast<std::uint64_t>(i % 9);
        app_.hausses.push_back({"C:\\dossier\\" + std::to_string(i) + (i % 4 ? "" : "\\un sous-dossier plus long"),
                                avant, avant + gio * static_cast<std::uint64_t>(8000 - i) / 1000});
    }

    void trames(int n) {
        for (int i = 0; i < n; ++i) trame([&] { afficher_panneaux(app_); });
    }

    Dessin dessin_central() const {
        Dessin d;
        const ImGuiWindow* w = fenetre("##central");
        if (!w) return d;
        const ImDrawList* l = w->DrawList;
        for (const ImDrawCmd& c : l->CmdBuffer) {
            for (unsigned i = 0; i + 2 < c.ElemCount; i += 3) {
                const ImDrawVert* v[3];
                float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
                for (unsigned k = 0; k < 3; ++k) {
                    v[k] = &l->VtxBuffer[static_cast<int>(c.VtxOffset + l->IdxBuffer[static_cast<int>(c.IdxOffset + i + k)])];
                    x0 = std::min(x0, v[k]->pos.x), y0 = std::min(y0, v[k]->pos.y);
                    x1 = std::max(x1, v[k]->pos.x), y1 = std::max(y1, v[k]->pos.y);
                }
                if (x1 <= c.ClipRect.x || x0 >= c.ClipRect.z || y1 <= c.ClipRect.y || y0 >= c.ClipRect.w) continue;
                for (const ImDrawVert* s : v)
                    d.triangles.insert(d.triangles.end(), {s->pos.x, s->pos.y, s->uv.x, s->uv.y, float(s->col)});
            }
        }
        d.hauteur_contenu = w->ContentSize.y;
        return d;
    }

    Application app_;
};

// The tabs with a long grid.
struct OngletLong {
    std::uint8_t onglet;
    const char* quoi;
};
const OngletLong onglets_longs[] = {
    {onglet_bilan, "Overview"}, {onglet_catalogue, "Catalogue"}, {onglet_croissance, "What grew"}};

}  // namespace

TEST_F(LignesVisibles, LeDessinEstCeluiDeToutesLesLignesOuQuOnSoit) {
    test::AnalysePubliee analyse("C:");
    for (const OngletLong& c : onglets_longs) {
        app_.onglet = c.onglet;
        for (float part : {0.0f, 0.37f, 0.5f, 0.93f, 1.0f}) {
            trames(3);
            ImGuiWindow* central = fenetre("##central");
            ASSERT_NE(central, nullptr);
            ImGui::SetScrollY(central, part * central->ScrollMax.y);
            trames(3);  // rows in view only
            const Dessin vues = dessin_central();
            ASSERT_GT(vues.triangles.size(), 0u);
            // Measures forgotten: every row drawn once more.
            CachesVues& caches = caches_vues(app_);
            caches.bilan.mesure.effacer();
            caches.catalogue.lignes_perso.effacer();
            caches.catalogue.lignes_base.effacer();
            caches.hausses.mesure.effacer();
            trames(1);
            EXPECT_EQ(dessin_central(), vues) << c.quoi << " scrolled to " << part;
        }
    }
}

TEST_F(LignesVisibles, DesEntreesChangeesSansRafraichissementNeSontJamaisLuesHorsDeLaListe) {
    test::AnalysePubliee analyse("C:");
    for (std::uint8_t onglet : {onglet_bilan, onglet_catalogue}) {
        app_.onglet = onglet;
        trames(2);
        // Lists cut short behind the caches' back, as a test or a later
        // change might: the rows follow them, with no read past their end.
        app_.etats.resize(10);
        app_.catalogue.perso.resize(10);
        trames(2);
        if (onglet == onglet_bilan)
            EXPECT_EQ(caches_vues(app_).bilan.lignes.size(), 10u);
        else
            EXPECT_EQ(caches_vues(app_).catalogue.perso.size(), 10u);
    }
}

// Rows out of view are not drawn: with ten times the rows, the tab
// scrolled to its top lays out the very same rows of its grids.
TEST_F(LignesVisibles, DixFoisPlusDeLignesNeDessinentRienDePlus) {
    test::AnalysePubliee analyse("C:");
    // The frame that measures every row draws past 64 Ki vertices, which
    // the real renderers take in pieces.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // The rows each grid of the last frame laid out, header and stand-ins included.
    const auto rangees = [] {
        std::vector<int> n;
        ImGuiContext& g = *GImGui;
        for (int i = 0; i < g.Tables.GetMapSize(); ++i)
            if (const ImGuiTable* t = g.Tables.TryGetMapData(i); t && t->LastFrameActive == g.FrameCount)
                n.push_back(t->CurrentRow + 1);
        return n;
    };
    // The first n rows of every grid, as a refresh would give them.
    const auto lignes = [&](int n) {
        app_.catalogue.perso.clear();
        app_.etats.clear();
        app_.hausses.clear();
        for (int i = 0; i < n; ++i) ajouter_ligne(i);
        ++app_.generation;
    };
    for (const OngletLong& c : onglets_longs) {
        app_.onglet = c.onglet;
        lignes(600);
        trames(3);
        const std::vector<int> peu = rangees();
        ASSERT_FALSE(peu.empty()) << c.quoi;
        lignes(6000);
        trames(3);
        EXPECT_EQ(rangees(), peu) << c.quoi;
    }
}
