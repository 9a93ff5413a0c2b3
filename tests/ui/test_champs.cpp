// The number fields typed into as a user would, with the keyboard, in a
// real ImGui context without a window: the culprit editor's threshold and
// filters, the drives' thresholds and the analysis interval.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include <imgui.h>
#include <imgui_internal.h>

#include "aide/donnees_temp.hpp"
#include "aide/lecteurs.hpp"
#include "analyse/analyses.hpp"
#include "donnees/reglages.hpp"
#include "systeme/drapeaux.hpp"
#include "trame_imgui.hpp"
#include "ui/application.hpp"
#include "ui/dialogue_editeur.hpp"
#include "ui/onglets.hpp"
#include "zone/aide_zone.hpp"

using namespace tolvex;

namespace {

// Every settings save goes to a data folder of the program's own.
const auto* const donnees = ::testing::AddGlobalTestEnvironment(new test::DonneesTemp);

// One ImGui context over a 1180 x 800 display, the keys mapped one to one,
// the mouse away; dessin draws each frame.
class Clavier {
public:
    explicit Clavier(std::function<void()> dessin) : dessin_(std::move(dessin)) {
        contexte_ = test::creer_contexte_essai();
        for (int k = 0; k < ImGuiKey_COUNT; ++k) ImGui::GetIO().KeyMap[k] = k;
        trame();
    }
    ~Clavier() { ImGui::DestroyContext(contexte_); }

    void trame() {
        ImGui::NewFrame();
        dessin_();
        ImGui::EndFrame();
    }
    void touche(ImGuiKey k) {
        ImGui::GetIO().KeysDown[k] = true;
        trame();
        ImGui::GetIO().KeysDown[k] = false;
        trame();
    }
    // The text of the field being typed into; empty when there is none.
    std::string texte_actif() const {
        const ImGuiContext& g = *contexte_;
        if (g.ActiveId == 0 || g.InputTextState.ID != g.ActiveId) return {};
        return std::string(g.InputTextState.TextA.Data);
    }
    // Tab from field to field until the one that opens on initial.
    bool aller_au_champ(const std::string& initial) {
        for (int i = 0; i < 30; ++i) {
            touche(ImGuiKey_Tab);
            if (texte_actif() == initial) return true;
        }
        return false;
    }
    // Types over the whole text, then leaves the field with fin.
    void taper(const std::string& texte, ImGuiKey fin = ImGuiKey_Enter) {
        if (texte.empty()) {
            touche(ImGuiKey_Backspace);
        } else {
            ImGui::GetIO().AddInputCharactersUTF8(texte.c_str());
            trame();
        }
        touche(fin);
        trame();
    }

private:
    std::function<void()> dessin_;
    ImGuiContext* contexte_ = nullptr;
};

const std::string cinq_mille_chiffres(5000, '5');
const std::string emoji = "\xF0\x9F\x8E\xAC";

// A new culprit with a deletion action, its three numbers told apart.
Application editeur() {
    Application app;
    app.editeur.mode = EtatEditeur::Mode::Nouveau;
    app.coupable_edite.nom = "Essai";
    app.coupable_edite.seuil_go = 5.0;
    app.coupable_edite.action = Supprimer{"*", 7, 100};
    return app;
}

struct CasSaisie {
    const char* champ;  // the text the field opens on
    std::string tape;
    double seuil;
    std::uint32_t jours;
    std::uint64_t taille;
    bool en = false;    // the window's language
};

}  // namespace

TEST(ChampsNombre, LEditeurGardeCeQueLUtilisateurVoulaitDire) {
    const CasSaisie cas[] = {
        {"5,0", "2,5", 2.5, 7, 100},
        {"5,0", "12,5", 12.5, 7, 100},
        {"5,0", "2.5", 2.5, 7, 100},
        {"5,0", "-5", 0, 7, 100},
        {"5,0", "9999", 5000, 7, 100},
        {"5,0", "*1e400", 5, 7, 100},
        {"5,0", "1e400", 5, 7, 100},
        {"5,0", "abc", 5, 7, 100},
        {"5,0", "", 5, 7, 100},
        {"5,0", "   ", 5, 7, 100},
        {"5,0", emoji, 5, 7, 100},
        {"5,0", cinq_mille_chiffres, 5, 7, 100},
        {"7", "-5", 5, 0, 100},
        {"7", "2.5", 5, 3, 100},
        {"7", "1e400", 5, 7, 100},
        {"7", "4000", 5, 3650, 100},
        {"7", " 30 j ", 5, 30, 100},
        {"100", "-5", 5, 7, 0},
        {"100", "1e400", 5, 7, 100},
        {"100", "2000000", 5, 7, 1000000},
        // Thousands in the window's language.
        {"100", "1,000", 5, 7, 1000, true},
        {"100", "1,000 MB", 5, 7, 1000, true},
        {"100", "1,500,000", 5, 7, 1000000, true},
        {"100", "1,5", 5, 7, 100, true},
        {"100", "1000,000", 5, 7, 100, true},
        {"7", "1,000", 5, 1000, 100, true},
        {"5.0", "1,200.5", 1200.5, 7, 100, true},
        {"5.0", "12,5", 5, 7, 100, true},
        {"100", "1 000", 5, 7, 1000},
        {"100", "1\u202F000 Mo", 5, 7, 1000},
        {"100", "1 0000", 5, 7, 100},
        {"5,0", "1 000,5", 1000.5, 7, 100},
        {"5,0", "1,000", 1, 7, 100},
    };
    for (const CasSaisie& c : cas) {
        anglais = c.en;
        Application app = editeur();
        Clavier clavier([&] { afficher_editeur(app); });
        ASSERT_TRUE(clavier.aller_au_champ(c.champ)) << c.champ;
        clavier.taper(c.tape);
        const auto& s = std::get<Supprimer>(app.coupable_edite.action);
        const std::string quoi = std::string(c.champ) + " <- \"" + c.tape.substr(0, 20) + "\"" + (c.en ? " en" : "");
        EXPECT_EQ(app.coupable_edite.seuil_go, c.seuil) << quoi;
        EXPECT_EQ(s.jours, c.jours) << quoi;
        EXPECT_EQ(s.taille_min_mo, c.taille) << quoi;
    }
    anglais = false;
}

TEST(ChampsNombre, LeSeuilSAfficheDansLaLangueDeLaFenetre) {
    struct Cas {
        bool en;
        std::string tape;
        double seuil;
    };
    // Both marks in French; in English the point, the comma grouping thousands.
    for (const Cas& c : {Cas{false, "12.5", 12.5}, Cas{false, "12,5", 12.5}, Cas{true, "12.5", 12.5},
                         Cas{true, "12,5", 2.5}, Cas{true, "1,012.5", 1012.5}}) {
        anglais = c.en;
        Application app = editeur();
        app.coupable_edite.seuil_go = 2.5;
        Clavier clavier([&] { afficher_editeur(app); });
        EXPECT_TRUE(clavier.aller_au_champ(c.en ? "2.5" : "2,5")) << c.en;
        clavier.taper(c.tape);
        EXPECT_EQ(app.coupable_edite.seuil_go, c.seuil) << c.en << " " << c.tape;
    }
    anglais = false;
}

// A value past the field's maximum, as catalogue.json may hold one: the
// field opens on its maximum, never on a wrapped negative, and left
// untouched it changes nothing.
TEST(ChampsNombre, UneValeurTropGrandeSOuvreSurLeMaximum) {
    for (const std::uint64_t taille : {std::uint64_t{1} << 63, UINT64_MAX}) {
        for (const bool en : {false, true}) {
            anglais = en;
            Application app = editeur();
            std::get<Supprimer>(app.coupable_edite.action).taille_min_mo = taille;
            Clavier clavier([&] { afficher_editeur(app); });
            ASSERT_TRUE(clavier.aller_au_champ("1000000")) << taille << " " << en;
            clavier.touche(ImGuiKey_Enter);
            EXPECT_EQ(std::get<Supprimer>(app.coupable_edite.action).taille_min_mo, taille) << en;
            ASSERT_TRUE(clavier.aller_au_champ("1000000")) << taille << " " << en;
            clavier.taper(en ? "1,000" : "1 000");
            EXPECT_EQ(std::get<Supprimer>(app.coupable_edite.action).taille_min_mo, 1000u) << en;
        }
    }
    anglais = false;
}

TEST(ChampsNombre, EchapRendLaValeurEtTabulationValideLaSaisie) {
    anglais = false;
    Application app = editeur();
    Clavier clavier([&] { afficher_editeur(app); });
    ASSERT_TRUE(clavier.aller_au_champ("7"));
    clavier.taper("42", ImGuiKey_Escape);
    EXPECT_EQ(std::get<Supprimer>(app.coupable_edite.action).jours, 7u);
    ASSERT_TRUE(clavier.aller_au_champ("7"));
    clavier.taper("42", ImGuiKey_Tab);
    EXPECT_EQ(std::get<Supprimer>(app.coupable_edite.action).jours, 42u);
    // While the text is typed, nothing changes yet.
    ASSERT_TRUE(clavier.aller_au_champ("100"));
    ImGui::GetIO().AddInputCharactersUTF8("5");
    clavier.trame();
    EXPECT_EQ(std::get<Supprimer>(app.coupable_edite.action).taille_min_mo, 100u);
    // Back to the field above, which opens before this one is drawn again:
    // each keeps its own text.
    ImGui::GetIO().KeyShift = true;
    clavier.touche(ImGuiKey_Tab);
    ImGui::GetIO().KeyShift = false;
    clavier.trame();
    EXPECT_EQ(clavier.texte_actif(), "42");
    EXPECT_EQ(std::get<Supprimer>(app.coupable_edite.action).taille_min_mo, 5u);
}

namespace {

// The Settings tab over the two fixture drives, both ticked.
class ChampsReglages : public ::testing::Test {
protected:
    test::LecteursFixture fixture;
    std::string d0 = fixture.lettre(0, "C:"), d1 = fixture.lettre(1, "C:");

    void SetUp() override {
        anglais = false;
        enregistrer_releves.store(false);
    }
    void TearDown() override {
        // The save queues the drives' analyses; none may outlive the fixture.
        EXPECT_TRUE(test::attendre([] { return !etat_analyses().en_cours.load(); }));
        std::lock_guard v(etat_analyses().verrou_resultats);
        etat_analyses().resultats.clear();
    }

    Application application() const {
        Application app;
        app.reglages.lecteurs = {{d0, true, 123, {}}, {d1, true, 456, {}}};
        app.reglages.intervalle_analyse_jours = 9;
        app.lecteur = d0;
        app.fenetres = std::make_shared<FenetresPartagees>();
        app.resultat_test_alertes = std::make_shared<ResultatTestAlertes>();
        return app;
    }
};

void onglet(Application& app) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##reglages", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    afficher_onglet_reglages(app);
    ImGui::End();
}

struct CasReglage {
    const char* champ;
    std::string tape;
    std::uint64_t seuil_d0, seuil_d1;
    std::uint32_t intervalle;
    bool en = false;
};

}  // namespace

TEST_F(ChampsReglages, LesSeuilsEtLIntervalleRestentDansLeursBornes) {
    const CasReglage cas[] = {
        {"123", "-5", 1, 456, 9},
        {"123", "1e400", 123, 456, 9},
        {"123", "25000", 20000, 456, 9},
        {"123", "2,5", 3, 456, 9},
        {"123", "abc", 123, 456, 9},
        {"456", "150 Go", 123, 150, 9},
        {"9", "-5", 123, 456, 1},
        {"9", "99", 123, 456, 60},
        {"9", emoji, 123, 456, 9},
        {"123", "1,200", 1200, 456, 9, true},
        {"123", "1,200 GB", 1200, 456, 9, true},
        {"123", "12,000", 12000, 456, 9, true},
        {"123", "1,2", 123, 456, 9, true},
        {"123", "1 200 Go", 1200, 456, 9},
        {"123", "1,2", 1, 456, 9},
    };
    for (const CasReglage& c : cas) {
        anglais = c.en;
        Application app = application();
        Clavier clavier([&] { onglet(app); });
        ASSERT_TRUE(clavier.aller_au_champ(c.champ)) << c.champ;
        clavier.taper(c.tape);
        const std::string quoi = std::string(c.champ) + " <- \"" + c.tape + "\"" + (c.en ? " en" : "");
        EXPECT_EQ(app.reglages.lecteurs[0].seuil_go, c.seuil_d0) << quoi;
        EXPECT_EQ(app.reglages.lecteurs[1].seuil_go, c.seuil_d1) << quoi;
        EXPECT_EQ(app.reglages.intervalle_analyse_jours, c.intervalle) << quoi;
        // A change is saved as it is held.
        if (c.seuil_d0 != 123 || c.seuil_d1 != 456 || c.intervalle != 9) {
            const Reglages lu = charger_reglages();
            EXPECT_EQ(trouver_seuil(lu, d0), c.seuil_d0) << quoi;
            EXPECT_EQ(trouver_seuil(lu, d1), c.seuil_d1) << quoi;
            EXPECT_EQ(lu.intervalle_analyse_jours, c.intervalle) << quoi;
        }
    }
}

TEST_F(ChampsReglages, UnSeuilTropGrandSOuvreSurLeMaximum) {
    for (const bool en : {false, true}) {
        anglais = en;
        Application app = application();
        app.reglages.lecteurs[0].seuil_go = std::uint64_t{1} << 63;
        Clavier clavier([&] { onglet(app); });
        EXPECT_TRUE(clavier.aller_au_champ("20000")) << en;
    }
}
