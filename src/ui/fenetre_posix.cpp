// The window runner on Linux: GLFW with an OpenGL 3 context.
#include <cstring>
#include <string>

#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// From glfw3native.h, whose X11 part also wants the Xrandr headers.
extern "C" Display* glfwGetX11Display(void);
extern "C" ::Window glfwGetX11Window(GLFWwindow* window);

#include "ui/boucle.hpp"
#include "ui/fenetre.hpp"
#include "ui/mise_en_page.hpp"

namespace tolvex::ui {

namespace {

// GLFW's calls only return a failure value; the callback keeps the reason here for the errors of
// executer_fenetre.
std::string derniere_erreur_glfw;

void noter_erreur(int code, const char* description) {
    derniere_erreur_glfw = "GLFW " + std::to_string(code) + ": " + (description ? description : "");
}

// Adds the GLFW calls to the frame bookkeeping of EtatTrame. It does not own the window, which
// executer_fenetre creates and destroys.
class FenetreGlfw final : public detail::EtatTrame {
public:
    FenetreGlfw(GLFWwindow* fenetre, std::shared_ptr<detail::ReveilCommun> reveil)
        : EtatTrame(std::move(reveil)), fenetre_(fenetre) {}

    void masquer() override { glfwHideWindow(fenetre_); }
    // Three calls for three states: hidden, iconified, or behind other windows.
    void montrer() override {
        glfwShowWindow(fenetre_);
        glfwRestoreWindow(fenetre_);
        glfwFocusWindow(fenetre_);
    }
    void* poignee_native() const override { return nullptr; }

private:
    GLFWwindow* fenetre_;
};

// The callbacks are plain functions without captures and reach the state through the window's user
// pointer, which must therefore be set before any event is handled.
FenetreGlfw* etat_de(GLFWwindow* f) { return static_cast<FenetreGlfw*>(glfwGetWindowUserPointer(f)); }

// Every input or change of the window asks for frames. ImGui's backend
// installs its callbacks after these and calls them in turn.
void installer_rappels(GLFWwindow* f) {
    glfwSetCursorPosCallback(f, [](GLFWwindow* w, double, double) { etat_de(w)->signaler_evenement(); });
    glfwSetCursorEnterCallback(f, [](GLFWwindow* w, int) { etat_de(w)->signaler_evenement(); });
    glfwSetMouseButtonCallback(f, [](GLFWwindow* w, int, int, int) { etat_de(w)->signaler_evenement(); });
    glfwSetScrollCallback(f, [](GLFWwindow* w, double, double) { etat_de(w)->signaler_evenement(); });
    glfwSetKeyCallback(f, [](GLFWwindow* w, int, int, int, int) { etat_de(w)->signaler_evenement(); });
    glfwSetCharCallback(f, [](GLFWwindow* w, unsigned int) { etat_de(w)->signaler_evenement(); });
    glfwSetWindowFocusCallback(f, [](GLFWwindow* w, int) { etat_de(w)->signaler_evenement(); });
    glfwSetFramebufferSizeCallback(f, [](GLFWwindow* w, int, int) { etat_de(w)->signaler_evenement(); });
    glfwSetWindowRefreshCallback(f, [](GLFWwindow* w) { etat_de(w)->signaler_evenement(); });
    glfwSetWindowIconifyCallback(f, [](GLFWwindow* w, int) { etat_de(w)->signaler_evenement(); });
    // The close flag of GLFW is cleared at once and the main loop never reads it: the request goes
    // through signaler_fermeture, and fin_de_trame ends the loop.
    glfwSetWindowCloseCallback(f, [](GLFWwindow* w) {
        // The application decides in its next frame.
        glfwSetWindowShouldClose(w, GLFW_FALSE);
        etat_de(w)->signaler_fermeture();
    });
}

// X11 has no GLFW call for it: the EWMH state, set before the first map.
void sans_barre_des_taches(GLFWwindow* f) {
    Display* affichage = glfwGetX11Display();
    const ::Window x = glfwGetX11Window(f);
    // Without an X11 display or window the option has no effect.
    if (!affichage || !x) return;
    Atom etats[] = {XInternAtom(affichage, "_NET_WM_STATE_SKIP_TASKBAR", False),
                    XInternAtom(affichage, "_NET_WM_STATE_SKIP_PAGER", False)};
    // Xlib takes data of format 32 as an array of longs, whatever their size in memory, which is
    // what Atom is. The 2 counts elements, not bytes, and the mode replaces any earlier state.
    XChangeProperty(affichage, x, XInternAtom(affichage, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(etats), 2);
    XFlush(affichage);
}

// Reads the back buffer, so it must run after the frame is drawn and before the swap, which leaves
// that buffer undefined. A framebuffer without area gives an empty image.
Image lire_image(GLFWwindow* f) {
    int l = 0, h = 0;
    glfwGetFramebufferSize(f, &l, &h);
    Image image;
    if (l <= 0 || h <= 0) return image;
    image.largeur = static_cast<std::uint32_t>(l);
    image.hauteur = static_cast<std::uint32_t>(h);
    // Four bytes per pixel; the sizes are widened before the product so that it is not computed in
    // int.
    std::vector<std::uint8_t> brut(std::size_t(l) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, l, h, GL_RGBA, GL_UNSIGNED_BYTE, brut.data());
    // OpenGL reads bottom-up; the window is opaque whatever blending left in alpha.
    image.rgba.resize(brut.size());
    const std::size_t ligne = std::size_t(l) * 4;
    // Row y comes from row h - 1 - y: with three rows, 0 takes 2, 1 takes 1 and 2 takes 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.rgba.data() + std::size_t(y) * ligne, brut.data() + std::size_t(h - 1 - y) * ligne, ligne);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace

// Creates the window hidden, then the ImGui backends, then the application, shows the window and
// loops until fin_de_trame says to stop. Everything runs on the calling thread; other threads only
// have the Reveil.
Resultat<void> executer_fenetre(const OptionsFenetre& options, const Createur& createur) {
    // Set before glfwInit, which GLFW allows, so that a failure to start has its reason too.
    glfwSetErrorCallback(noter_erreur);
    if (!glfwInit()) return Erreur{"cannot start GLFW (" + derniere_erreur_glfw + ")"};

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // Shown once everything is set, so the first map already carries the
    // position, the icon and the taskbar state.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, options.activer ? GLFW_TRUE : GLFW_FALSE);
    GLFWwindow* f = glfwCreateWindow(static_cast<int>(options.largeur), static_cast<int>(options.hauteur),
                                     options.titre.c_str(), nullptr, nullptr);
    if (!f) {
        glfwTerminate();
        return Erreur{"cannot create the window (" + derniere_erreur_glfw + ")"};
    }
    glfwSetWindowSizeLimits(f, static_cast<int>(options.largeur_min), static_cast<int>(options.hauteur_min),
                            GLFW_DONT_CARE, GLFW_DONT_CARE);
    // The icon is used only if its buffer holds all its pixels: 32 by 32 needs 4096 bytes. GLFW
    // reads that many from a bare pointer without knowing the buffer's length.
    if (options.icone && options.icone->largeur > 0 &&
        options.icone->rgba.size() >= std::size_t(options.icone->largeur) * options.icone->hauteur * 4) {
        // GLFWimage wants a pointer to mutable data, but GLFW only reads it and makes its own
        // copy.
        GLFWimage icone{static_cast<int>(options.icone->largeur), static_cast<int>(options.icone->hauteur),
                        const_cast<unsigned char*>(options.icone->rgba.data())};
        glfwSetWindowIcon(f, 1, &icone);
    }
    if (options.position) glfwSetWindowPos(f, options.position->first, options.position->second);
    if (!options.barre_des_taches) sans_barre_des_taches(f);

    // The swap interval and the OpenGL backend below both need a current context.
    glfwMakeContextCurrent(f);
    // Frames come on demand; nothing to pace.
    glfwSwapInterval(0);

    // glfwPostEmptyEvent may be called from any thread; it ends the wait of the loop below.
    auto reveil = std::make_shared<detail::ReveilCommun>([] { glfwPostEmptyEvent(); });
    FenetreGlfw etat(f, reveil);
    glfwSetWindowUserPointer(f, &etat);
    installer_rappels(f);

    IMGUI_CHECKVERSION();
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the program
    io.LogFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(f, true);
    ImGui_ImplOpenGL3_Init("#version 130");
    // The font texture within what the driver makes.
    GLint cote = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &cote);
    if (cote > 0) theme::limiter_texture(imgui, cote);

    // Shared by both exits once ImGui is set up. The Reveil is switched off first, since other
    // threads may still hold it and must not reach GLFW after glfwTerminate. The backends go
    // before the ImGui context, and the OpenGL one while its window still exists.
    auto terminer = [&] {
        reveil->eteindre();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext(imgui);
        glfwDestroyWindow(f);
        glfwTerminate();
    };

    // The creator may install fonts: the backend builds the font texture
    // at the first frame.
    std::unique_ptr<Application> application = createur(ContexteCreation{imgui, nullptr, reveil});
    if (!application) {
        terminer();
        return Erreur{"no application to run"};
    }
    if (options.visible) {
        glfwShowWindow(f);
        if (options.activer) glfwFocusWindow(f);
    }

    for (;;) {
        // An event does not always make a frame due, so each wait goes back to this test instead
        // of drawing.
        if (!etat.trame_due()) {
            const auto echeance = etat.echeance();
            // The largest time point stands for no deadline: the thread sleeps until an event or a
            // wake-up.
            if (echeance == detail::EtatTrame::Horloge::time_point::max()) {
                glfwWaitEvents();
            } else {
                const double reste =
                    std::chrono::duration<double>(echeance - detail::EtatTrame::Horloge::now()).count();
                // The deadline may pass between the test and this subtraction. With 0.25 s left it
                // waits that long at most; at zero or below it only collects the events, as GLFW
                // refuses a negative timeout.
                if (reste > 0) glfwWaitEventsTimeout(reste);
                else glfwPollEvents();
            }
            continue;
        }
        glfwPollEvents();

        etat.debut_trame();
        // The texture is replaced before the new frame starts, so no draw command refers to the
        // old one.
        if (detail::actualiser_atlas(imgui)) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        // Between the two calls on purpose: the GLFW backend has just written the real elapsed
        // time, and ImGui::NewFrame is about to read it.
        if (options.pas_fixe) io.DeltaTime = *options.pas_fixe;
        ImGui::NewFrame();
        application->mettre_a_jour(etat);
        detail::suivre_caracteres(etat);
        // A blinking text cursor needs frames of its own.
        if (io.WantTextInput) etat.rafraichir_dans(std::chrono::milliseconds(400));
        ImGui::Render();
        etat.noter_mise_en_page(mise_en_page_reglee(*imgui));

        int l = 0, h = 0;
        // In pixels, which may differ from the window's size in logical units on a scaled screen.
        glfwGetFramebufferSize(f, &l, &h);
        glViewport(0, 0, l, h);
        const ImVec4 fond = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        glClearColor(fond.x, fond.y, fond.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // One reading of the pixels serves all requests of the frame, and none is made without a
        // request.
        const auto captures = etat.prendre_captures();
        if (!captures.empty()) {
            const Image image = lire_image(f);
            for (const auto& traitement : captures) traitement(image);
        }
        glfwSwapBuffers(f);

        // Tested after the swap, so the frame that decides to close is still shown.
        if (etat.fin_de_trame()) break;
    }

    // The application is told, then destroyed, while the window and the ImGui context still exist;
    // terminer takes them away afterwards.
    application->quitter();
    application.reset();
    terminer();
    return {};
}

}  // namespace tolvex::ui
