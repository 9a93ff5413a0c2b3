/*
 * Runs real windows through executer_fenetre and checks how they wait, wake, refuse a close, take
 * a screenshot and receive input. Each test hands over a factory that builds an Application. The
 * window then calls its mettre_a_jour once a frame until it closes, and the test checks what was
 * recorded. Results live in objects the test owns, because the Application belongs to the window.
 * The tests skip themselves where no display is available.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <imgui.h>

#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "ui/fenetre.hpp"
#include "ui/natif_test.hpp"

using namespace tolvex;
using namespace tolvex::ui;
using namespace std::chrono_literals;

namespace {

struct Constat {
    int trames = 0;
    int quitter = 0;
    int fermetures_vues = 0;
    bool reveillee = false;
    Image image;
    void* poignee = nullptr;
    std::chrono::steady_clock::duration attente_reveil{};
};

// Asks for a frame 10 s away, then wakes the window from another thread;
// refuses the first close request from another thread and takes a
// screenshot, accepts the second.
class Sonde : public Application {
public:
    explicit Sonde(Constat& c) : c_(c) {}
    ~Sonde() override {
        // A std::thread destroyed while still joinable ends the program, and the first thread
        // writes envoye_ through this, so all are joined before the members go.
        for (auto& t : fils_) t.join();
    }

    void mettre_a_jour(Fenetre& f) override {
        ++c_.trames;
        if (c_.trames == 1) {
            c_.poignee = f.poignee_native();
            verifier_poignee(c_.poignee);
            debut_ = std::chrono::steady_clock::now();
            // The start time is taken before the thread exists, so the measured wait cannot be
            // shorter than its 200 ms sleep. The flag is set before the wake, so the frame the
            // wake brings finds it true.
            fils_.emplace_back([this, r = f.reveil()] {
                std::this_thread::sleep_for(200ms);
                envoye_ = true;
                r->rafraichir();
            });
        } else if (!c_.reveillee && envoye_) {
            // A frame drawn before the flag is set, for whatever reason, does not count as the
            // wake.
            c_.reveillee = true;
            c_.attente_reveil = std::chrono::steady_clock::now() - debut_;
            fils_.emplace_back([r = f.reveil()] { r->demander_fermeture(); });
        }
        if (f.fermeture_demandee()) {
            // The first request is cancelled; the second is left standing, which lets the window
            // close.
            if (++c_.fermetures_vues == 1) {
                f.annuler_fermeture();
                // The second close request is sent from inside the callback, so the window cannot
                // be asked to close again before the image is stored.
                f.capturer([this, r = f.reveil()](const Image& image) {
                    c_.image = image;
                    fils_.emplace_back([r] { r->demander_fermeture(); });
                });
            }
        }
        // Asked again on each frame: without a wake the run would outlast the 5 s the test allows.
        f.rafraichir_dans(10s);
    }
    void quitter() override { ++c_.quitter; }

private:
    Constat& c_;
    std::chrono::steady_clock::time_point debut_;
    // Written by the waking thread and read by the frames, hence atomic.
    std::atomic<bool> envoye_{false};
    std::vector<std::thread> fils_;
};

}  // namespace

TEST(Fenetre, AttendReveilleAnnuleCaptureEtFerme) {
    if (!affichage_disponible()) GTEST_SKIP() << "no display";
    Constat c;
    OptionsFenetre options;
    options.position = std::pair{-20000, -20000};
    options.activer = false;
    options.barre_des_taches = false;
    const auto debut = std::chrono::steady_clock::now();
    const auto resultat = executer_fenetre(options, [&](const ContexteCreation& contexte) {
        EXPECT_NE(contexte.imgui, nullptr);
        EXPECT_TRUE(contexte.reveil);
        theme::installer_theme(contexte.imgui);
        return std::make_unique<Sonde>(c);
    });
    ASSERT_TRUE(resultat.ok()) << resultat.erreur();
    const auto duree = std::chrono::steady_clock::now() - debut;

    // Woken by the other thread well before the 10 s it asked for.
    EXPECT_TRUE(c.reveillee);
    EXPECT_LT(duree, 5s);
    EXPECT_GE(c.attente_reveil, 200ms);
    // No busy loop while it waited.
    EXPECT_LT(c.trames, 30);
    EXPECT_EQ(c.fermetures_vues, 2);
    EXPECT_EQ(c.quitter, 1);

    // The screenshot is the inner area, cleared with the panel fill.
    ASSERT_EQ(c.image.largeur, 1180u);
    ASSERT_EQ(c.image.hauteur, 800u);
    ASSERT_EQ(c.image.rgba.size(), 1180u * 800u * 4u);
    // The pixel at column 590, row 400: (400 * 1180 + 590) * 4 = byte 1,890,360, four bytes to a
    // pixel. The size assertion above keeps this index in range. Sonde draws nothing, so the fill
    // shows there.
    const std::uint8_t* milieu = &c.image.rgba[(400u * 1180u + 590u) * 4u];
    EXPECT_EQ(milieu[0], theme::fond_panneau.r());
    EXPECT_EQ(milieu[1], theme::fond_panneau.g());
    EXPECT_EQ(milieu[2], theme::fond_panneau.b());
    EXPECT_EQ(milieu[3], 255);
}

namespace {

// A full-window panel drawn by contenu; what poster sends arrives once the
// layout has settled, then frames go on for a while.
class EntreeRapide : public Application {
public:
    void mettre_a_jour(Fenetre& f) override {
        const ImGuiViewport* vue = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(vue->Pos);
        ImGui::SetNextWindowSize(vue->Size);
        ImGui::Begin("##panneau", nullptr, ImGuiWindowFlags_NoDecoration);
        // Gets the count before it is incremented, so the first frame is 0.
        contenu(trames_);
        ImGui::End();
        // Posts once, on the fifth frame, after contenu has run for frames 0 to 4.
        if (++trames_ == 5) poste = poster(f.poignee_native(), vue->Size);
        // Leaves 35 more frames for the input to take effect, or closes at once when nothing could
        // be posted.
        if (trames_ >= 40 || (trames_ == 5 && !poste)) f.fermer();
        f.rafraichir_dans(10ms);
    }
    bool poste = false;

protected:
    virtual void contenu(int trame) = 0;
    virtual bool poster(void* poignee, ImVec2 taille) = 0;

private:
    int trames_ = 0;
};

OptionsFenetre petite_fenetre() {
    OptionsFenetre options;
    options.position = std::pair{40, 40};
    options.largeur = options.largeur_min = 400;
    options.hauteur = options.hauteur_min = 300;
    return options;
}

// Runs a, which the test still reads once the window has closed.
bool executer_entree(EntreeRapide& a) {
    // The window takes ownership of the Application it is given, so it gets this forwarder and a
    // stays with the test.
    struct Relais : Application {
        EntreeRapide& a;
        explicit Relais(EntreeRapide& x) : a(x) {}
        void mettre_a_jour(Fenetre& f) override { a.mettre_a_jour(f); }
    };
    const auto resultat =
        executer_fenetre(petite_fenetre(), [&](const ContexteCreation&) { return std::make_unique<Relais>(a); });
    // ASSERT macros need a void function, so the outcome is returned for the caller to assert on.
    EXPECT_TRUE(resultat.ok()) << resultat.erreur();
    return resultat.ok();
}

// One button over the whole window and quick clicks at its middle.
class Bouton : public EntreeRapide {
public:
    explicit Bouton(int a_poster) : a_poster_(a_poster) {}
    int clics = 0;

protected:
    void contenu(int) override {
        // The button fills the panel, so a click at the middle lands on it; in a 400 by 300
        // viewport that is (200, 150).
        if (ImGui::Button("Cliquer", ImGui::GetContentRegionAvail())) ++clics;
    }
    bool poster(void* poignee, ImVec2 taille) override {
        return poster_clics_rapides(poignee, static_cast<int>(taille.x / 2), static_cast<int>(taille.y / 2),
                                    a_poster_);
    }

private:
    int a_poster_;
};

// One text field with the keyboard focus; avant, Backspaces and apres
// typed together.
class Champ : public EntreeRapide {
public:
    Champ(const char* avant, int effacements, const char* apres)
        : avant_(avant), effacements_(effacements), apres_(apres) {}
    std::string texte;

protected:
    void contenu(int trame) override {
        // Applies to the next widget, so it must come before InputText. Asked once, well before
        // the keys are posted.
        if (trame == 0) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##texte", tampon_, sizeof tampon_);
        // Copied on each frame, so the text of the last one can be read after the window has
        // closed.
        texte = tampon_;
    }
    bool poster(void* poignee, ImVec2) override {
        return poster_effacements_rapides(poignee, avant_, effacements_, apres_);
    }

private:
    const char* avant_;
    int effacements_;
    const char* apres_;
    // Holds 31 bytes of text and the terminator.
    char tampon_[32] = {};
};

}  // namespace

TEST(Fenetre, UnePressionEtSonRelachementArrivesEnsembleFontUnClic) {
    if (!affichage_disponible()) GTEST_SKIP() << "no display";
    for (int clics : {1, 2}) {
        SCOPED_TRACE(clics);
        // A new button and window for each count, so clicks do not add up between rounds.
        Bouton b(clics);
        ASSERT_TRUE(executer_entree(b));
        if (!b.poste) GTEST_SKIP() << "no message queue to post the click to";
        EXPECT_EQ(b.clics, clics);
    }
}

TEST(Fenetre, UneToucheEtSonRelachementArrivesEnsembleComptent) {
    if (!affichage_disponible()) GTEST_SKIP() << "no display";
    struct Cas {
        const char* avant;
        int effacements;
        const char* apres;
        const char* attendu;
    };
    // "12" less one character is "1", then "3" gives "13"; "123" less two is "1", with nothing
    // typed after.
    for (const Cas& c : {Cas{"12", 1, "3", "13"}, Cas{"123", 2, "", "1"}}) {
        SCOPED_TRACE(c.attendu);
        Champ champ(c.avant, c.effacements, c.apres);
        ASSERT_TRUE(executer_entree(champ));
        if (!champ.poste) GTEST_SKIP() << "no message queue to post the keys to";
        EXPECT_EQ(champ.texte, c.attendu);
    }
}

TEST(Fenetre, SansApplicationUneErreur) {
    if (!affichage_disponible()) GTEST_SKIP() << "no display";
    OptionsFenetre options;
    options.visible = false;
    // The factory yields an empty pointer, which must come back as an error result.
    const auto resultat = executer_fenetre(options, [](const ContexteCreation&) { return nullptr; });
    EXPECT_FALSE(resultat.ok());
}

TEST(Fenetre, UnReveilSurvitALaFenetre) {
    if (!affichage_disponible()) GTEST_SKIP() << "no display";
    std::shared_ptr<Reveil> garde;
    struct Ferme : Application {
        void mettre_a_jour(Fenetre& f) override { f.fermer(); }
    };
    OptionsFenetre options;
    options.visible = false;
    const auto resultat = executer_fenetre(options, [&](const ContexteCreation& contexte) {
        // This shared pointer keeps the Reveil alive after the window and its Application are
        // gone.
        garde = contexte.reveil;
        return std::make_unique<Ferme>();
    });
    ASSERT_TRUE(resultat.ok()) << resultat.erreur();
    ASSERT_TRUE(garde);
    // No assertion follows: the test passes if these three calls return with no window left to act
    // on.
    garde->rafraichir();
    garde->demander_fermeture();
    garde->demander_affichage();
}
