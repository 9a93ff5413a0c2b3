// The window runner on Windows: Win32 with Direct3D 11.
#include <windows.h>

#include <d3d11.h>
#include <dxgi.h>

#include <cmath>
#include <cstring>
#include <string>

#include <imgui.h>
#include <backends/imgui_impl_dx11.h>
#include <backends/imgui_impl_win32.h>

#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"
#include "ui/boucle.hpp"
#include "ui/fenetre.hpp"
#include "ui/mise_en_page.hpp"

// The ImGui Win32 header leaves this declaration to its users, so that it need not include
// windows.h.
extern IMGUI_IMPL_API LRESULT ImGui_ImplWin32_WndProcHandler(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace tolvex::ui {

namespace {

// Posted by other threads only to end the wait; the loop then polls their requests.
constexpr UINT wm_reveil = WM_APP + 0x200;
// Registration, creation and unregistration of the window must all use this same name.
constexpr wchar_t classe_fenetre[] = L"TolvexFenetre";

// Takes the pointer by reference and nulls it, so a second call on the same pointer does nothing.
// liberer_tout relies on this when it runs over partly filled members.
template <class T>
void liberer(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// Ties the frame state to one real window. The handle is borrowed: executer_fenetre creates the
// window and destroys it in terminer.
class FenetreWin32 final : public detail::EtatTrame {
public:
    FenetreWin32(HWND hwnd, std::shared_ptr<detail::ReveilCommun> reveil)
        : EtatTrame(std::move(reveil)), hwnd_(hwnd) {}

    // The Async form queues the request instead of waiting for the window procedure to handle it.
    void masquer() override { ShowWindowAsync(hwnd_, SW_HIDE); }
    void montrer() override {
        // Two steps because the window may be hidden, minimized or both: SW_SHOW brings back a
        // hidden one, SW_RESTORE then undoes the minimizing.
        ShowWindowAsync(hwnd_, SW_SHOW);
        ShowWindowAsync(hwnd_, SW_RESTORE);
        SetForegroundWindow(hwnd_);
    }
    void* poignee_native() const override { return hwnd_; }

private:
    HWND hwnd_;
};

// What the window procedure reaches through GWLP_USERDATA.
struct Moteur {
    SIZE minimum{};  // minimum outer size
    // Null while the window is being created and again during teardown, so the procedure tests it
    // before each use.
    FenetreWin32* etat = nullptr;
    ID3D11Device* appareil = nullptr;
    ID3D11DeviceContext* contexte = nullptr;
    IDXGISwapChain* chaine = nullptr;
    // View on the back buffer. It must be released before the swap chain is resized, and stays
    // null if it could not be made.
    ID3D11RenderTargetView* cible = nullptr;

    // Expects cible to be null on entry, since CreateRenderTargetView overwrites the pointer
    // without releasing what it held. A failure shows only as cible staying null.
    void creer_cible() {
        ID3D11Texture2D* dos = nullptr;
        if (SUCCEEDED(chaine->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&dos))) && dos) {
            appareil->CreateRenderTargetView(dos, nullptr, &cible);
            // The view keeps its own reference to the texture, so the one taken by GetBuffer is
            // given back here.
            dos->Release();
        }
    }
    // Releases what depends on the device before the device itself. It also serves after a failed
    // creation attempt, when some pointers are still null.
    void liberer_tout() {
        liberer(cible);
        liberer(chaine);
        liberer(contexte);
        liberer(appareil);
    }
};

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    // ImGui sees each message first, to record mouse and keyboard state; a nonzero result means it
    // needs no further handling.
    if (ImGui_ImplWin32_WndProcHandler(hwnd, message, w, l)) return 1;
    // Still null for messages sent before WM_NCCREATE has stored the pointer; WM_GETMINMAXINFO is
    // one of them. Hence the tests on m below.
    auto* m = reinterpret_cast<Moteur*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE:
            // lpCreateParams is the &moteur given to CreateWindowExW. The case then goes on to
            // DefWindowProcW, whose TRUE result lets the creation continue.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
            break;
        case WM_GETMINMAXINFO:
            if (m) {
                auto* info = reinterpret_cast<MINMAXINFO*>(l);
                info->ptMinTrackSize.x = m->minimum.cx;
                info->ptMinTrackSize.y = m->minimum.cy;
                return 0;
            }
            break;
        case WM_SIZE:
            // A minimized window reports a size of 0 by 0, so the buffers keep their former size
            // until it is restored.
            if (m && m->chaine && w != SIZE_MINIMIZED) {
                // ResizeBuffers fails while a view still refers to the back buffer, so the order
                // is release, resize, create again.
                liberer(m->cible);
                // A count of 0 and DXGI_FORMAT_UNKNOWN keep the present buffer count and format; l
                // packs the new inner width in its low word and the height in its high word.
                m->chaine->ResizeBuffers(0, LOWORD(l), HIWORD(l), DXGI_FORMAT_UNKNOWN, 0);
                m->creer_cible();
            }
            if (m && m->etat) m->etat->signaler_evenement();
            return 0;
        case WM_PAINT:
            if (m && m->etat) m->etat->signaler_evenement();
            break;  // DefWindowProc validates the area
        case WM_CLOSE:
            // The application decides in its next frame; never destroyed here.
            if (m && m->etat) m->etat->signaler_fermeture();
            // Passing WM_CLOSE on to DefWindowProcW would destroy the window at once.
            return 0;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of this parameter itself, so they are masked off
            // before comparing: 0xF103 becomes 0xF100, which is SC_KEYMENU.
            if ((w & 0xFFF0) == SC_KEYMENU) return 0;  // Alt alone opens no menu
            break;
        case wm_reveil:
            return 0;
    }
    return DefWindowProcW(hwnd, message, w, l);
}

// Fills the device, context, chain and view of m, or leaves all four null and returns false.
bool creer_direct3d(HWND hwnd, Moteur& m) {
    DXGI_SWAP_CHAIN_DESC d{};
    d.BufferCount = 2;
    // lire_image copies these bytes straight into Image::rgba, so another channel order here would
    // swap colours in the captures.
    d.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d.BufferDesc.RefreshRate.Numerator = 60;
    d.BufferDesc.RefreshRate.Denominator = 1;
    d.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
    d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    d.OutputWindow = hwnd;
    // One sample a pixel also suits lire_image, which reuses the buffer's description for a
    // staging texture, and those cannot be multisampled.
    d.SampleDesc.Count = 1;
    d.Windowed = TRUE;
    d.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    // In order of preference: level 10 is tried when 11 is not available.
    const D3D_FEATURE_LEVEL niveaux[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_0};
    D3D_FEATURE_LEVEL obtenu{};
    // The software rasterizer when there is no usable graphics driver.
    for (D3D_DRIVER_TYPE type : {D3D_DRIVER_TYPE_HARDWARE, D3D_DRIVER_TYPE_WARP}) {
        if (SUCCEEDED(D3D11CreateDeviceAndSwapChain(nullptr, type, nullptr, 0, niveaux, 2, D3D11_SDK_VERSION, &d,
                                                    &m.chaine, &m.appareil, &obtenu, &m.contexte))) {
            m.creer_cible();
            if (m.cible) return true;
        }
        // A device without a usable view counts as a failure too. Everything is released so that
        // the next driver type starts from null pointers.
        m.liberer_tout();
    }
    return false;
}

// Builds a 32-bit icon that the caller must free with DestroyIcon. An empty image, or one with
// fewer than width x height x 4 bytes, gives null, as does a bitmap that cannot be made.
HICON creer_icone(const Image& image) {
    if (image.largeur == 0 || image.hauteur == 0 ||
        image.rgba.size() < std::size_t(image.largeur) * image.hauteur * 4)
        return nullptr;
    BITMAPV5HEADER entete{};
    entete.bV5Size = sizeof entete;
    entete.bV5Width = static_cast<LONG>(image.largeur);
    entete.bV5Height = -static_cast<LONG>(image.hauteur);  // top-down
    entete.bV5Planes = 1;
    entete.bV5BitCount = 32;
    entete.bV5Compression = BI_BITFIELDS;
    // These masks put blue in the lowest byte, so a pixel lies in memory as B, G, R, A. The copy
    // loop below swaps red and blue to match.
    entete.bV5RedMask = 0x00FF0000;
    entete.bV5GreenMask = 0x0000FF00;
    entete.bV5BlueMask = 0x000000FF;
    entete.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP couleur = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&entete), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, dc);
    if (!couleur) return nullptr;
    auto* sortie = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i < std::size_t(image.largeur) * image.hauteur; ++i) {
        // An RGBA pixel 10 20 30 FF is thus written as 30 20 10 FF.
        sortie[i * 4 + 0] = image.rgba[i * 4 + 2];
        sortie[i * 4 + 1] = image.rgba[i * 4 + 1];
        sortie[i * 4 + 2] = image.rgba[i * 4 + 0];
        sortie[i * 4 + 3] = image.rgba[i * 4 + 3];
    }
    HBITMAP masque = CreateBitmap(static_cast<int>(image.largeur), static_cast<int>(image.hauteur), 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, masque, couleur};
    HICON icone = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it
    // succeeded.
    DeleteObject(couleur);
    if (masque) DeleteObject(masque);
    return icone;
}

// Reads the back buffer into memory, and must run before Present. On any failure the image
// returned is empty, with zero sizes.
Image lire_image(Moteur& m) {
    Image image;
    ID3D11Texture2D* dos = nullptr;
    if (FAILED(m.chaine->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&dos))) || !dos)
        return image;
    D3D11_TEXTURE2D_DESC d{};
    dos->GetDesc(&d);
    // The processor cannot map the back buffer itself. A staging texture of the same size and
    // format receives a copy, and it may have no bind flags.
    d.Usage = D3D11_USAGE_STAGING;
    d.BindFlags = 0;
    d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    d.MiscFlags = 0;
    ID3D11Texture2D* copie = nullptr;
    if (SUCCEEDED(m.appareil->CreateTexture2D(&d, nullptr, &copie)) && copie) {
        m.contexte->CopyResource(copie, dos);
        D3D11_MAPPED_SUBRESOURCE carte{};
        if (SUCCEEDED(m.contexte->Map(copie, 0, D3D11_MAP_READ, 0, &carte))) {
            image.largeur = d.Width;
            image.hauteur = d.Height;
            // Mapped rows may be padded, so rows are copied one by one. For a width of 100, ligne
            // is 400; with a RowPitch of 512, row 2 is read at offset 1024 and written at 800.
            const std::size_t ligne = std::size_t(d.Width) * 4;
            image.rgba.resize(ligne * d.Height);
            for (UINT y = 0; y < d.Height; ++y)
                std::memcpy(image.rgba.data() + y * ligne, static_cast<const std::uint8_t*>(carte.pData) + std::size_t(y) * carte.RowPitch, ligne);
            m.contexte->Unmap(copie, 0);
            // The window is opaque whatever blending left in alpha.
            for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
        }
        copie->Release();
    }
    dos->Release();
    return image;
}

// Tells the message loop where to end a batch. Mouse moves, wheel turns and typed characters fall
// in the default case, so many of them can share one frame.
bool change_un_bouton(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP:
        case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP:
        case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MBUTTONUP:
        case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK: case WM_XBUTTONUP:
        case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP:
            return true;
        default:
            return false;
    }
}

// Call it right after the function that failed: another system call may replace the value
// GetLastError returns.
std::string message_systeme(const char* quoi) {
    return std::string(quoi) + " (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

// Runs the window on the calling thread and returns once a frame asks to stop. Set-up goes class,
// window, device, ImGui, then application, and each failure undoes the steps done before it.
Resultat<void> executer_fenetre(const OptionsFenetre& options, const Createur& createur) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW classe{};
    classe.cbSize = sizeof classe;
    classe.style = CS_CLASSDC;
    classe.lpfnWndProc = procedure;
    classe.hInstance = instance;
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.lpszClassName = classe_fenetre;
    if (!RegisterClassExW(&classe)) return Erreur{message_systeme("cannot register the window class")};

    // Sizes are of the inner area: the frame comes on top.
    const DWORD style = WS_OVERLAPPEDWINDOW;
    // A tool window has no button in the taskbar.
    const DWORD style_etendu = options.barre_des_taches ? 0 : WS_EX_TOOLWINDOW;
    auto exterieur = [&](float l, float h) {
        // AdjustWindowRectEx moves the left and top edges below zero, hence the subtractions. An
        // inner width of 800 with borders of 8 gives -8 to 808, so 816.
        RECT r{0, 0, static_cast<LONG>(std::lround(l)), static_cast<LONG>(std::lround(h))};
        AdjustWindowRectEx(&r, style, FALSE, style_etendu);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    Moteur moteur;
    // Set before CreateWindowExW, because the procedure may read it while the window is being
    // created.
    moteur.minimum = exterieur(options.largeur_min, options.hauteur_min);
    const SIZE taille = exterieur(options.largeur, options.hauteur);
    const int x = options.position ? options.position->first : CW_USEDEFAULT;
    const int y = options.position ? options.position->second : CW_USEDEFAULT;
    HWND hwnd = CreateWindowExW(style_etendu, classe_fenetre, large(options.titre).c_str(), style, x, y, taille.cx,
                                taille.cy, nullptr, nullptr, instance, &moteur);
    if (!hwnd) {
        // The text is built before UnregisterClassW, which could change the last error.
        const auto erreur = message_systeme("cannot create the window");
        UnregisterClassW(classe_fenetre, instance);
        return Erreur{erreur};
    }
    if (!creer_direct3d(hwnd, moteur)) {
        DestroyWindow(hwnd);
        UnregisterClassW(classe_fenetre, instance);
        return Erreur{"cannot create the Direct3D 11 device"};
    }
    HICON icone = options.icone ? creer_icone(*options.icone) : nullptr;
    if (icone) {
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icone));
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icone));
    }

    // The callback holds just the window handle, and PostMessageW may be called from any thread.
    auto reveil = std::make_shared<detail::ReveilCommun>([hwnd] { PostMessageW(hwnd, wm_reveil, 0, 0); });
    FenetreWin32 etat(hwnd, reveil);
    // From here on the procedure reports events to etat; those sent during creation were not
    // recorded.
    moteur.etat = &etat;

    IMGUI_CHECKVERSION();
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the program
    io.LogFilename = nullptr;
    ImGui_ImplWin32_Init(hwnd);
    ImGui_ImplDX11_Init(moteur.appareil, moteur.contexte);
    // The font texture within what the device makes: 16384 a side at
    // feature level 11, 8192 at 10 (a texture beyond fails to be created).
    theme::limiter_texture(imgui, moteur.appareil->GetFeatureLevel() >= D3D_FEATURE_LEVEL_11_0
                                      ? D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION
                                      : 8192);

    // Order matters. The wake-up is switched off while its window still exists, and the backends
    // close before the context and device they use. DestroyWindow still sends messages, but etat
    // and the chain are null by then, so the procedure leaves them alone. The icon goes after the
    // window showing it, and the class last, since it cannot be unregistered while a window uses
    // it.
    auto terminer = [&] {
        reveil->eteindre();
        ImGui_ImplDX11_Shutdown();
        ImGui_ImplWin32_Shutdown();
        ImGui::DestroyContext(imgui);
        moteur.etat = nullptr;
        moteur.liberer_tout();
        DestroyWindow(hwnd);
        if (icone) DestroyIcon(icone);
        UnregisterClassW(classe_fenetre, instance);
    };

    // The creator may install fonts: the backend builds the font texture
    // at the first frame.
    std::unique_ptr<Application> application = createur(ContexteCreation{imgui, hwnd, reveil});
    if (!application) {
        terminer();
        return Erreur{"no application to run"};
    }
    // The window was created without WS_VISIBLE, so it stays hidden up to this point, and beyond
    // it when options.visible is false.
    if (options.visible) {
        ShowWindow(hwnd, options.activer ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
        UpdateWindow(hwnd);
    }

    // Each turn waits if no frame is due, handles a batch of messages, then draws one frame if one
    // has become due.
    for (;;) {
        if (!etat.trame_due()) {
            DWORD attente = INFINITE;
            const auto echeance = etat.echeance();
            if (echeance != detail::EtatTrame::Horloge::time_point::max()) {
                // Rounded up, so that the wait does not end just before the deadline: 2.3 ms left
                // waits 3. A deadline already past waits 0, and the cap at INFINITE - 1 keeps a
                // long delay from meaning no limit.
                const auto reste = std::chrono::ceil<std::chrono::milliseconds>(echeance - detail::EtatTrame::Horloge::now());
                attente = reste.count() <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(reste.count(), INFINITE - 1));
            }
            // MWMO_INPUTAVAILABLE makes it return for messages already queued, such as those left
            // behind when a click ended the previous batch.
            MsgWaitForMultipleObjectsEx(0, nullptr, attente, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
        // The backend writes the button and key state as each message
        // comes: a release taken in the same batch would undo its press
        // before any frame saw it, and a press after a release would hide
        // that release (a double click, a key typed twice). A press or a
        // release therefore ends the batch.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            // A wake-up alone does not count as an event; the next call to trame_due decides
            // whether it brings a frame.
            if (msg.message != wm_reveil) etat.signaler_evenement();
            if (change_un_bouton(msg.message)) break;
        }
        if (!etat.trame_due()) continue;

        etat.debut_trame();
        // The next NewFrame makes the device objects again, the font texture among them.
        if (detail::actualiser_atlas(imgui)) ImGui_ImplDX11_InvalidateDeviceObjects();
        ImGui_ImplDX11_NewFrame();
        ImGui_ImplWin32_NewFrame();
        // Placed after the Win32 backend has written the real elapsed time, and before
        // ImGui::NewFrame reads it.
        if (options.pas_fixe) io.DeltaTime = *options.pas_fixe;
        ImGui::NewFrame();
        application->mettre_a_jour(etat);
        detail::suivre_caracteres(etat);
        // A blinking text cursor needs frames of its own.
        if (io.WantTextInput) etat.rafraichir_dans(std::chrono::milliseconds(400));
        ImGui::Render();
        etat.noter_mise_en_page(mise_en_page_reglee(*imgui));

        const ImVec4 fond = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        // Clears to the theme's window background, so areas that no ImGui window covers have the
        // same colour.
        const float couleur[4] = {fond.x, fond.y, fond.z, 1.0f};
        if (moteur.cible) {
            moteur.contexte->OMSetRenderTargets(1, &moteur.cible, nullptr);
            moteur.contexte->ClearRenderTargetView(moteur.cible, couleur);
        }
        ImGui_ImplDX11_RenderDrawData(ImGui::GetDrawData());
        // The captures must be served before Present: with DXGI_SWAP_EFFECT_DISCARD the back
        // buffer's contents are undefined afterwards. One reading serves every request, and a
        // failed one hands them an empty image.
        const auto captures = etat.prendre_captures();
        if (!captures.empty()) {
            const Image image = lire_image(moteur);
            for (const auto& traitement : captures) traitement(image);
        }
        // An interval of 0 does not wait for the screen's refresh; the pace comes from the wait at
        // the top of the loop.
        moteur.chaine->Present(0, 0);

        if (etat.fin_de_trame()) break;
    }

    // The application was given the ImGui context, the window and the wake-up, so it is told to
    // quit and destroyed before terminer takes them down.
    application->quitter();
    application.reset();
    terminer();
    return {};
}

}  // namespace tolvex::ui
