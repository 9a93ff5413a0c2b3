// The tabs drawn whole in a real ImGui context without a window: at the
// smallest window every button, link and figure fits and the names and
// paths give way; frames go on, as the window runner draws them, until the
// layout has settled; and the Settings tab's rules on what is saved when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "aide/donnees_temp.hpp"
#include "analyse/analyses.hpp"
#include "donnees/reglages.hpp"
#include "systeme/drapeaux.hpp"
#include "trame_imgui.hpp"
#include "ui/boucle.hpp"
#include "ui/cadre.hpp"
#include "ui/mise_en_page.hpp"
#include "ui/onglets.hpp"
#include "ui/styles.hpp"

using namespace tolvex;

namespace {

const auto* const donnees = ::testing::AddGlobalTestEnvironment(new test::DonneesTemp);

constexpr std::uint64_t gio = std::uint64_t{1} << 30;

Noeud dossier(std::string nom, std::uint64_t octets, std::vector<Noeud> enfants = {}) {
    Noeud n;
    n.nom = std::move(nom);
    n.octets = octets;
    n.fichiers = 12345;
    n.enfants = std::move(enfants);
    return n;
}

const std::string nom_long = "Un dossier au nom vraiment très long pour voir qui cède la place quand la fenêtre est étroite";
const std::string chemin_long =
    "C:\\Projets\\" + nom_long + "\\" + std::string(300, 'p') + "\\sous\\un-gros-fichier-au-nom-interminable.bin";

Analyse analyse_essai() {
    Analyse a;
    a.arbre = dossier("C:\\", 900 * gio,
                      {dossier("Donnees", 400 * gio, {dossier("Cache", 300 * gio)}), dossier(nom_long, 300 * gio, {dossier("sous", gio)}),
                       dossier("Videos", 123 * gio)});
    a.gros_fichiers = {{chemin_long, 250 * gio}, {"C:\\Videos\\film.mkv", 100 * gio}};
    return a;
}

EtatCoupable etat(std::string nom, std::string chemin, std::uint64_t taille, Etat e) {
    EtatCoupable s;
    s.coupable.nom = std::move(nom);
    s.coupable.type = "dossier";
    s.coupable.action = Supprimer{};
    s.chemin = std::move(chemin);
    s.taille = s.taille_nette = taille;
    s.etat = e;
    return s;
}

// A text's width outside any frame.
float largeur(const ui::TexteStyle& t) {
    ImFont* f = theme::police(t.famille, t.taille);
    return f->CalcTextSizeA(t.taille, FLT_MAX, 0.0f, t.texte.data(), t.texte.data() + t.texte.size()).x;
}

Releve releve(std::string date) {
    Releve r;
    r.date = std::move(date);
    return r;
}

// The window runner's bookkeeping without its window.
class FenetreEssai final : public ui::detail::EtatTrame {
public:
    FenetreEssai() : EtatTrame(std::make_shared<ui::detail::ReveilCommun>([] {})) {}
    void masquer() override {}
    void montrer() override {}
    void* poignee_native() const override { return nullptr; }
};

class Onglets : public test::TrameImGui {
protected:
    void SetUp() override {
        TrameImGui::SetUp();
        EtatAnalyses& e = etat_analyses();
        std::lock_guard verrou(e.verrou_resultats);
        e.resultats["C:"] = analyse_essai();
        app_.lecteur = "C:";
        app_.resultat_test_alertes = std::make_shared<ResultatTestAlertes>();
        app_.racine = "C:\\";
        app_.etats = {etat("Cache de test avec un nom de coupable assez long pour être coupé", "C:\\Donnees\\Cache",
                           300 * gio, Etat::ANettoyer),
                      etat("Projet", "C:\\Projets\\" + nom_long + "\\" + std::string(200, 'p'), 2 * gio, Etat::ANettoyer),
                      etat("Jeux", "C:\\Jeux", 5 * gio, Etat::Ok)};
        app_.releves = {releve("2024-05-01T10:00:00+02:00"), releve("2024-05-08T10:00:00+02:00")};
        app_.hausses = {{"C:\\Donnees\\Cache", 100 * gio, 300 * gio},
                        {"C:\\Projets\\" + nom_long + "\\" + std::string(200, 'q'), 0, 300 * gio},
                        {"C:\\Videos", 0, 123 * gio}};
    }
    void TearDown() override {
        {
            EtatAnalyses& e = etat_analyses();
            std::lock_guard verrou(e.verrou_resultats);
            e.resultats.clear();
        }
        anglais.store(false);
        TrameImGui::TearDown();
    }

    // Frames as the window runner draws them, until it would wait for the
    // next event or delay; how many were drawn.
    int jusqu_au_repos() {
        int n = 0;
        while (fenetre_.trame_due() && n < 50) {
            fenetre_.debut_trame();
            ImGui::NewFrame();
            afficher_panneaux(app_);
            fenetre_.rafraichir_dans(std::chrono::seconds(30));
            ImGui::Render();
            fenetre_.noter_mise_en_page(ui::mise_en_page_reglee(*ImGui::GetCurrentContext()));
            fenetre_.fin_de_trame();
            ++n;
        }
        return n;
    }
    // What another thread does after changing what the window shows.
    void demander_une_trame() { fenetre_.reveil_commun().rafraichir(); }

    static ImGuiWindow* central() { return fenetre("##central"); }

    // Every column of the grid as wide as what was drawn in it.
    static void colonnes_entieres(const char* id, const std::string& quoi) {
        ImGuiTable* t = grille(central(), id);
        ASSERT_NE(t, nullptr) << quoi << " " << id;
        for (int c = 0; c < t->ColumnsCount; ++c)
            EXPECT_GE(t->Columns[c].WidthGiven + 0.5f, ImGui::TableGetColumnWidthAuto(t, &t->Columns[c]))
                << quoi << " " << id << " column " << c;
    }

    Application app_;
    FenetreEssai fenetre_;
};

}  // namespace

TEST_F(Onglets, AuPlusPetitFormatBoutonsLiensEtChiffresTiennentDansLaFenetre) {
    struct Cas {
        std::uint8_t onglet;
        std::vector<const char*> grilles;
    };
    const Cas cas[] = {
        {onglet_bilan, {"##bilan"}},
        {onglet_croissance, {"##hausses"}},
        {onglet_explorer, {"##sous_dossiers", "##gros_fichiers"}},
        {onglet_reglages, {"##lecteurs", "##analyse", "##canaux"}},
    };
    app_.reglages.commande_active = true;
    afficheur(860, 560);
    for (bool en : {false, true}) {
        anglais.store(en);
        for (const Cas& c : cas) {
            app_.onglet = c.onglet;
            const std::string quoi = "tab " + std::to_string(c.onglet) + (en ? " in English" : " in French");
            demander_une_trame();
            jusqu_au_repos();
            ImGuiWindow* w = central();
            ASSERT_NE(w, nullptr) << quoi;
            // Nothing drawn past the panel's inner edge (its margin, the scrollbar)...
            EXPECT_LE(w->DC.CursorMaxPos.x, w->WorkRect.Max.x + 0.5f) << quoi;
            for (const char* id : c.grilles) {
                ImGuiTable* t = grille(w, id);
                ASSERT_NE(t, nullptr) << quoi << " " << id;
                // ...nor any grid wider than the room it was given.
                EXPECT_LE(t->ColumnsAutoFitWidth, t->OuterRect.GetWidth() + 0.5f) << quoi << " " << id;
                colonnes_entieres(id, quoi);
            }
        }
    }
}

TEST_F(Onglets, UnCheminCoupeSeMontreEnEntierAuSurvol) {
    afficheur(860, 560);
    app_.onglet = onglet_explorer;
    jusqu_au_repos();
    ImGuiTable* t = grille(central(), "##gros_fichiers");
    ASSERT_NE(t, nullptr);
    // The first row holds the long path, cut before the size.
    ASSERT_LT(t->Columns[0].WidthGiven, largeur(ui::texte_chemin(chemin_long)));
    souris(t->OuterRect.Min.x + 40, t->OuterRect.Min.y + 8);
    demander_une_trame();
    jusqu_au_repos();
    EXPECT_TRUE(bulle_visible());
}

TEST_F(Onglets, LaGrilleDeLExplorateurEstEntiereApresLeClicQuiLaMontre) {
    app_.onglet = onglet_bilan;
    jusqu_au_repos();
    // A row's "Explorer": the tab changes once the Overview's grid is drawn.
    ouvrir_dans_explorateur(app_, "C:\\");
    demander_une_trame();
    const int trames = jusqu_au_repos();
    colonnes_entieres("##sous_dossiers", "explorer");
    EXPECT_LE(trames, 1 + ui::detail::EtatTrame::trames_de_reglage);
    // Settled: nothing is drawn until the next event or delay.
    EXPECT_FALSE(fenetre_.trame_due());
}

TEST_F(Onglets, LesEnTetesDeCeQuiAGrossiSontEntiersApresLAnalyseQuiLesMontre) {
    app_.onglet = onglet_croissance;
    const std::vector<Hausse> hausses = std::move(app_.hausses);
    app_.hausses.clear();
    jusqu_au_repos();
    // An analysis ends on its own thread: the rows come with one repaint.
    app_.hausses = hausses;
    demander_une_trame();
    jusqu_au_repos();
    colonnes_entieres("##hausses", "what grew");
    ImGuiTable* t = grille(central(), "##hausses");
    ASSERT_NE(t, nullptr);
    const char* const entetes[] = {"Dossier", "Avant", "Maintenant", "Hausse"};
    for (int c = 0; c < 4; ++c)
        EXPECT_GE(t->Columns[c].WidthGiven + 0.5f, largeur(ui::legende(entetes[c]))) << entetes[c];
    EXPECT_FALSE(fenetre_.trame_due());
}

TEST_F(Onglets, ChaqueOngletGardeSaPropreDefilement) {
    const std::uint8_t onglets[] = {onglet_bilan, onglet_croissance, onglet_explorer,
                                    onglet_catalogue, onglet_historique, onglet_reglages};
    app_.reglages.commande_active = true;
    // Enough culprits for the Overview to scroll too.
    for (int i = 0; i < 12; ++i)
        app_.etats.push_back(etat("Jeu " + std::to_string(i), "C:\\Jeux\\" + std::to_string(i), gio, Etat::Ok));
    afficheur(860, 560);
    // The pointer on the tab bar, as for a click on the tab.
    const auto montrer = [&](std::uint8_t onglet) {
        souris(20, 110);
        app_.onglet = onglet;
        demander_une_trame();
        jusqu_au_repos();
    };
    // The Overview left at its top, every other tab scrolled with the
    // wheel as far down as it goes.
    std::vector<float> defilements;
    for (std::uint8_t onglet : onglets) {
        montrer(onglet);
        const ImGuiWindow* w = central();
        ASSERT_NE(w, nullptr);
        if (onglet == onglet_bilan) {
            ASSERT_GT(w->ScrollMax.y, 0) << "the Overview should scroll";
        }
        souris(w->Pos.x + w->Size.x / 2, w->Pos.y + w->Size.y / 2);
        ImGui::GetIO().MouseWheel = onglet == onglet_bilan ? 0 : -50;
        demander_une_trame();
        jusqu_au_repos();
        ImGui::GetIO().MouseWheel = 0;
        defilements.push_back(central()->Scroll.y);
    }
    // A scroll to keep: some tabs go further down than others.
    ASSERT_GT(*std::max_element(defilements.begin(), defilements.end()),
              *std::min_element(defilements.begin(), defilements.end()));
    // Each tab opens where it was left.
    for (std::size_t i = 0; i < std::size(onglets); ++i) {
        montrer(onglets[i]);
        EXPECT_FLOAT_EQ(central()->Scroll.y, defilements[i]) << "tab " << int(onglets[i]);
    }
}

TEST_F(Onglets, LaMoletteSuitLOngletMontreSansQueLaSourisBouge) {
    for (int i = 0; i < 12; ++i)
        app_.etats.push_back(etat("Jeu " + std::to_string(i), "C:\\Jeux\\" + std::to_string(i), gio, Etat::Ok));
    afficheur(860, 560);
    const auto molette = [&] {
        ImGui::GetIO().MouseWheel = -3;
        demander_une_trame();
        jusqu_au_repos();
        ImGui::GetIO().MouseWheel = 0;
    };
    app_.onglet = onglet_reglages;
    jusqu_au_repos();
    const ImGuiWindow* w = central();
    ASSERT_NE(w, nullptr);
    souris(w->Pos.x + w->Size.x / 2, w->Pos.y + w->Size.y / 2);
    molette();
    const float reglages = central()->Scroll.y;
    ASSERT_GT(reglages, 0);
    // A row's link changes the tab with the pointer where it was.
    app_.onglet = onglet_bilan;
    demander_une_trame();
    jusqu_au_repos();
    molette();
    EXPECT_GT(central()->Scroll.y, 0) << "the Overview did not scroll";
    app_.onglet = onglet_reglages;
    demander_une_trame();
    jusqu_au_repos();
    EXPECT_FLOAT_EQ(central()->Scroll.y, reglages);
}

TEST_F(Onglets, LeFilDArianeEnveloppeSansQueDeuxMorceauxSeCouvrent) {
    struct Cas {
        std::vector<std::string> morceaux;
        const char* quoi;
    };
    std::vector<std::string> moyens;
    for (int i = 0; i < 14; ++i) moyens.push_back("Dossier numéro " + std::to_string(i) + " des archives");
    const Cas cas[] = {
        {moyens, "many pieces of middling length"},
        {{"Projets", std::string(300, 'p'), "sous", "encore"}, "one piece longer than a line"},
    };
    // The smallest window less the central panel's margins.
    constexpr float largeur = 860 - 40;
    afficheur(largeur, 560);
    const Noeud montre = dossier("feuille", 3 * gio);
    const auto centre = [](const PlaceFil& p) { return (p.haut + p.bas) / 2; };
    // Where the summary sits beside the last piece of a path on one line.
    float centre_resume_seul = 0;
    {
        std::optional<std::string> nouvelle_racine;
        std::vector<PlaceFil> p;
        trame_panneau([&] { p = afficher_fil_ariane("C:\\Donnees", montre, nouvelle_racine); });
        ASSERT_EQ(p.size(), 4u);
        centre_resume_seul = centre(p[3]) - centre(p[2]);
    }
    for (bool en : {false, true}) {
        anglais.store(en);
        for (const Cas& c : cas) {
            const std::string quoi = std::string(c.quoi) + (en ? " in English" : " in French");
            std::string chemin = "C:";
            for (const std::string& m : c.morceaux) chemin += "\\" + m;
            std::optional<std::string> nouvelle_racine;
            std::vector<PlaceFil> p;
            trame_panneau([&] { p = afficher_fil_ariane(chemin, montre, nouvelle_racine); });
            // The drive, each piece after its separator, then the summary.
            ASSERT_EQ(p.size(), 1 + 2 * c.morceaux.size() + 1) << quoi;
            const float bord = fenetre("##essai")->WorkRect.Max.x;
            for (std::size_t i = 0; i < p.size(); ++i) {
                EXPECT_LE(p[i].droite, bord + 0.5f) << quoi << " item " << i;
                for (std::size_t j = 0; j < i; ++j) {
                    const bool couvre = p[i].gauche < p[j].droite - 0.5f && p[j].gauche < p[i].droite - 0.5f &&
                                        p[i].haut < p[j].bas - 0.5f && p[j].haut < p[i].bas - 0.5f;
                    EXPECT_FALSE(couvre) << quoi << ": items " << j << " and " << i;
                }
            }
            // Each separator level with the piece after it, as on the first line.
            const float decalage = centre(p[1]) - centre(p[2]);
            int lignes = 1;
            for (std::size_t i = 1; i + 1 < p.size(); i += 2) {
                EXPECT_NEAR(centre(p[i]) - centre(p[i + 1]), decalage, 0.5f) << quoi << " separator " << i;
                // A piece is on the line of the one before it, or starts the next.
                if (p[i + 1].haut >= p[i - 1].bas) {
                    ++lignes;
                } else {
                    EXPECT_NEAR(p[i + 1].haut, p[i - 1].haut, 0.5f) << quoi << " piece " << i + 1;
                }
            }
            EXPECT_GE(lignes, 2) << quoi << ": the path should not fit on one line";
            // Beside the last piece, the summary sits as on a one-line path.
            const PlaceFil& dernier = p[p.size() - 2];
            if (p.back().haut < dernier.bas) {
                EXPECT_NEAR(centre(p.back()) - centre(dernier), centre_resume_seul, 0.5f) << quoi;
            }
        }
    }
}

namespace {

class OngletReglages : public Onglets {
protected:
    void SetUp() override {
        Onglets::SetUp();
        app_.onglet = onglet_reglages;
    }
    // One frame as input gives it.
    void une_trame() {
        ImGui::NewFrame();
        afficher_panneaux(app_);
        ImGui::Render();
    }
    static bool champ_texte_actif() {
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        return g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
    }
    // Clicks the text field that holds texte, looked for down a line at x:
    // where the mouse shows the text cursor. Whether it was found.
    bool cliquer_champ(float x, float haut, float bas, const std::string& texte) {
        for (float y = haut; y < bas; y += 3) {
            souris(x, y);
            une_trame();
            if (ImGui::GetMouseCursor() != ImGuiMouseCursor_TextInput) continue;
            cliquer(x, y, [&] { une_trame(); });
            const ImGuiContext& g = *ImGui::GetCurrentContext();
            if (champ_texte_actif() && std::string(g.InputTextState.InitialTextA.Data) == texte) return true;
            // Another field: left with a click in the panel's margin.
            const ImGuiWindow* w = central();
            cliquer(w->Pos.x + 6, w->Pos.y + 6, [&] { une_trame(); });
        }
        return false;
    }
};

}  // namespace

TEST_F(OngletReglages, LaCommandeEstEnregistreeQuandLeChampPerdLeFocusPasAChaqueTouche) {
    app_.reglages.commande_active = true;
    app_.reglages.commande = "marqueur";
    jusqu_au_repos();
    ImGuiTable* t = grille(central(), "##canaux");
    ASSERT_NE(t, nullptr);
    // The last row is the command's: its checkbox, then the two-line field.
    const float y = t->RowPosY1 + 4 + ImGui::GetFrameHeight() + 8 + 12;
    cliquer(t->Columns[1].MinX + 400, y, [&] { une_trame(); });
    ASSERT_TRUE(champ_texte_actif());

    taper(" -x", [&] { une_trame(); });
    EXPECT_EQ(app_.reglages.commande, "marqueur -x");
    EXPECT_NE(charger_reglages().commande, "marqueur -x");

    // Clicking anywhere else leaves the field: the settings are saved.
    const ImGuiWindow* w = central();
    cliquer(w->Pos.x + 6, w->Pos.y + 6, [&] { une_trame(); });
    EXPECT_FALSE(champ_texte_actif());
    EXPECT_EQ(charger_reglages().commande, "marqueur -x");
}

TEST_F(OngletReglages, LAdresseNtfyEstEnregistreeQuandLeChampPerdLeFocusPasAChaqueTouche) {
    app_.reglages.ntfy = true;
    app_.reglages.ntfy_url = "https://ntfy.sh/marqueur";
    jusqu_au_repos();
    ImGuiTable* t = grille(central(), "##canaux");
    ASSERT_NE(t, nullptr);
    // Above the last row (the command's), past the longest checkbox label.
    ASSERT_TRUE(cliquer_champ(t->Columns[1].MinX + 340, t->OuterRect.Min.y, t->RowPosY1, app_.reglages.ntfy_url));

    taper("-x", [&] { une_trame(); });
    EXPECT_EQ(app_.reglages.ntfy_url, "https://ntfy.sh/marqueur-x");
    EXPECT_NE(charger_reglages().ntfy_url, "https://ntfy.sh/marqueur-x");

    const ImGuiWindow* w = central();
    cliquer(w->Pos.x + 6, w->Pos.y + 6, [&] { une_trame(); });
    EXPECT_FALSE(champ_texte_actif());
    EXPECT_EQ(charger_reglages().ntfy_url, "https://ntfy.sh/marqueur-x");
}

TEST_F(OngletReglages, LeSeuilDUnLecteurNonCocheNeBougePas) {
    jusqu_au_repos();
    // The drives listed are added unticked on the first frame.
    ASSERT_FALSE(app_.reglages.lecteurs.empty());
    ImGuiTable* t = grille(central(), "##lecteurs");
    ASSERT_NE(t, nullptr);
    const ReglageLecteur premier = app_.reglages.lecteurs.front();
    ASSERT_FALSE(premier.actif);
    // The threshold's drag value ends the first row's third cell.
    const float x = t->Columns[2].ContentMaxXUnfrozen - 30;
    const float y = t->OuterRect.Min.y + 4 + ImGui::GetFrameHeight() / 2;
    const auto glisser = [&] {
        souris(x, y);
        une_trame();
        ImGui::GetIO().MouseDown[0] = true;
        for (int i = 1; i <= 10; ++i) {
            souris(x + 15.0f * static_cast<float>(i), y);
            une_trame();
        }
        ImGui::GetIO().MouseDown[0] = false;
        une_trame();
    };
    glisser();
    EXPECT_EQ(app_.reglages.lecteurs.front().seuil_go, premier.seuil_go);

    // Ticked, the same drag moves it: the one above did reach the field.
    app_.reglages.lecteurs.front().actif = true;
    une_trame();
    glisser();
    EXPECT_GT(app_.reglages.lecteurs.front().seuil_go, premier.seuil_go);
}
