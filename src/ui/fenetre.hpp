#pragma once
// The native window runner: one window drawn with Dear ImGui, a frame only
// when something asks for one (input, a delay the application gave, a
// request from another thread). GLFW + OpenGL 3 on Linux, Win32 +
// Direct3D 11 on Windows.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "commun/resultat.hpp"
#include "ui/image.hpp"

struct ImGuiContext;

namespace tolvex::ui {

struct OptionsFenetre {
    std::string titre = "Tolvex";
    // Inner size and minimum inner size, in logical points.
    float largeur = 1180, hauteur = 800;
    float largeur_min = 860, hauteur_min = 560;
    // None: the toolkit's default icon.
    std::optional<Image> icone;
    // False: created hidden.
    bool visible = true;
    // Top-left corner of the window; none: the system's choice.
    std::optional<std::pair<int, int>> position;
    // False: shown without taking the focus.
    bool activer = true;
    // False: no taskbar button.
    bool barre_des_taches = true;
    // Seconds between frames as the toolkit sees them; none: the real time.
    // A fixed step gives the same images from one run to the next.
    std::optional<float> pas_fixe;
};

// The part of the window that any thread may use; it outlives the window,
// its calls then doing nothing.
class Reveil {
public:
    virtual ~Reveil() = default;
    // A frame as soon as possible.
    virtual void rafraichir() = 0;
    // The same as the user's close button: the next frame sees it and may cancel it.
    virtual void demander_fermeture() = 0;
    // Shows the window again, restored and in front.
    virtual void demander_affichage() = 0;
};

// What the application may ask during a frame (window thread only).
class Fenetre {
public:
    virtual ~Fenetre() = default;
    // The user (or demander_fermeture) asked to close since the last frame.
    virtual bool fermeture_demandee() const = 0;
    // Keeps the window open after such a request.
    virtual void annuler_fermeture() = 0;
    // Ends the window after this frame, without asking.
    virtual void fermer() = 0;
    // The next frame at the latest after delai; the earliest request of a
    // frame wins, and requests last one frame.
    virtual void rafraichir_dans(std::chrono::milliseconds delai) = 0;
    // A screenshot of this frame once drawn, handed to traitement on the
    // window thread.
    virtual void capturer(std::function<void(const Image&)> traitement) = 0;
    virtual void masquer() = 0;
    virtual void montrer() = 0;
    // HWND on Windows; null elsewhere.
    virtual void* poignee_native() const = 0;
    virtual std::shared_ptr<Reveil> reveil() const = 0;
};

// The application that the runner drives.
class Application {
public:
    virtual ~Application() = default;
    // Once per frame, between the toolkit's new frame and its rendering.
    virtual void mettre_a_jour(Fenetre& fenetre) = 0;
    // Once, when the window is about to end.
    virtual void quitter() {}
};

// Given to the creator once the window exists, before the first frame.
struct ContexteCreation {
    ImGuiContext* imgui = nullptr;  // current on the window thread
    void* poignee_native = nullptr; // HWND on Windows; null elsewhere
    std::shared_ptr<Reveil> reveil;
};

using Createur = std::function<std::unique_ptr<Application>(const ContexteCreation&)>;

// Opens the window, calls the creator, runs frames until the window ends.
// An error when the window or its renderer cannot be created (or the
// creator gave no application).
Resultat<void> executer_fenetre(const OptionsFenetre& options, const Createur& createur);

}  // namespace tolvex::ui
