// Names in other scripts drawn with their own letters: an analysis and a
// field bring characters the window's fonts lack, the runner's step between
// frames puts the fallbacks' glyphs into the atlas. Frames in an ImGui
// context without a window, with fallback fonts of the test's own.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <imgui.h>

#include "aide/dossier_temp.hpp"
#include "aide/police_fixture.hpp"
#include "analyse/analyses.hpp"
#include "commun/chemin.hpp"
#include "theme/theme.hpp"
#include "trame_imgui.hpp"
#include "theme/truetype.hpp"
#include "ui/application.hpp"
#include "ui/boucle.hpp"
#include "ui/onglets.hpp"

using namespace tolvex;

namespace {

// Characters used by no other test of this program: the characters noted
// go to the atlas once in the program's life.
const std::string cyrillique = "Щука";
const std::string japonais = "漢字";
const std::string emoji = "🎥";
constexpr std::uint32_t avance_japonais = 1300, avance_emoji = 1600;

class Glyphes : public test::TrameImGui {
protected:
    void SetUp() override {
        // The Windows fallbacks of a fonts folder of our own.
        std::filesystem::create_directories(windir_.natif() / "Fonts");
        ecrire_police("YuGothM.ttc", test::collection_fixture(test::police_fixture({U'漢', U'字'}, avance_japonais)));
        ecrire_police("seguiemj.ttf", test::police_fixture({U'🎥'}, avance_emoji));
        TrameImGui::SetUp();
    }

    void ecrire_police(const char* nom, const std::vector<std::uint8_t>& octets) {
        std::ofstream f(windir_.natif() / "Fonts" / nom, std::ios::binary);
        f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    }

    // What the runner does between two frames, the atlas it started being
    // waited for; true when the atlas was rebuilt.
    bool entre_deux_trames() {
        const bool refait = ui::detail::actualiser_atlas(contexte_);
        const bool construit = theme::attendre_polices(contexte_);
        ImGui::SetCurrentContext(contexte_);
        unsigned char* pixels = nullptr;
        int l = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &l, &h);
        return refait || construit;
    }

    void trame_explorer(Application& app) {
        trame_panneau([&] { afficher_onglet_explorer(app); });
    }

    test::DossierTemp windir_;
    test::VariableTemp variable_windir_{"WINDIR", chemin_depuis_natif(windir_.natif())};
    test::DossierTemp donnees_;
    test::VariableTemp appdata_{"APPDATA", donnees_.texte()};
};

// The width of a text in the proportional font at 14.
float largeur(const std::string& t) {
    ImFont* p = theme::police(theme::Famille::Proportionnelle, 14);
    return p->CalcTextSizeA(14, FLT_MAX, 0, t.c_str()).x;
}

}  // namespace

TEST_F(Glyphes, LesNomsDUneAnalyseSontDessinesAvecLeursLettres) {
    const std::string lecteur = "Q:";
    EtatAnalyses& etat = etat_analyses();
    {
        std::lock_guard verrou(etat.verrou_resultats);
        Analyse& a = etat.resultats[lecteur];
        a.arbre.nom = lecteur + "\\";
        for (const std::string& nom : {cyrillique, japonais + " の", emoji + " Vidéos"}) {
            Noeud n;
            n.nom = nom;
            n.octets = 1 << 20;
            a.arbre.enfants.push_back(n);
            a.arbre.octets += n.octets;
        }
        a.caracteres = caracteres_des_noms(a.arbre, a.gros_fichiers);
    }
    Application app;
    app.lecteur = lecteur;
    app.racine = lecteur + "\\";
    app.onglet = onglet_explorer;

    const float avant = largeur(japonais);
    rafraichir_donnees(app, true);
    EXPECT_TRUE(entre_deux_trames());
    trame_explorer(app);

    for (theme::Famille f : {theme::Famille::Proportionnelle, theme::Famille::Gras, theme::Famille::Monospace}) {
        for (float taille : theme::tailles_construites(f)) {
            ImFont* p = theme::police(f, taille);
            for (char32_t c : {U'Щ', U'к', U'漢', U'字', U'🎥'})
                EXPECT_NE(p->FindGlyphNoFallback(c), nullptr) << taille << " U+" << std::hex << unsigned(c);
        }
    }
    // Drawn from the fallbacks, at the em of the font they stand behind:
    // their widths, not two boxes (to the pixel: FreeType draws at whole
    // pixel sizes and rounds each advance to a pixel).
    const float em = 14.0f / theme::hauteur_en_em(theme::definitions_par_defaut().donnees.at("defaut"));
    EXPECT_NEAR(largeur(japonais), 2 * em * avance_japonais / test::unites_par_em, 2.0f);
    EXPECT_NE(largeur(japonais), avant);
    EXPECT_NEAR(largeur(emoji), em * avance_emoji / test::unites_par_em, 1.0f);
    // "の" is in none of the fonts: it stays without a glyph, and nothing more is rebuilt.
    EXPECT_EQ(theme::police(theme::Famille::Proportionnelle, 14)->FindGlyphNoFallback(U'の'), nullptr);
    rafraichir_donnees(app, true);
    EXPECT_FALSE(entre_deux_trames());

    std::lock_guard verrou(etat.verrou_resultats);
    etat.resultats.erase(lecteur);
}

TEST_F(Glyphes, CeQuiEstTapeDansUnChampEstDessineAvecSesLettres) {
    ImGuiIO& io = ImGui::GetIO();
    char champ[64] = "";
    auto une_trame = [&](bool focaliser) {
        trame([&] {
            ImGui::Begin("##champ");
            if (focaliser) ImGui::SetKeyboardFocusHere();
            ImGui::InputText("##texte", champ, sizeof champ);
            ImGui::End();
        });
    };
    une_trame(false);
    une_trame(true);
    une_trame(false);
    for (char32_t c : {U'字', U'漢'}) io.AddInputCharacter(c);
    une_trame(false);
    ASSERT_EQ(std::string(champ), "字漢");
    // Typed in the field, noted nowhere else: the step between frames finds them there.
    EXPECT_TRUE(entre_deux_trames());
    EXPECT_NE(theme::police(theme::Famille::Proportionnelle, 14)->FindGlyphNoFallback(U'漢'), nullptr);
}
