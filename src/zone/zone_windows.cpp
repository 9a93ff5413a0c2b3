// The hidden window of class TolvexZone, its notification icon and menu.
#include <windows.h>
#include <shellapi.h>

#include <atomic>

#include "zone/icone.hpp"
#include "zone/zone.hpp"

namespace tolvex {

namespace {

// The shell knows the icon by this number together with the window handle, so adding, modifying
// and deleting must all use the same pair.
constexpr UINT identifiant_icone = 1;
// Zero until executer_zone registers the message. Zero is also the value of WM_NULL, which
// menu_contextuel posts, hence the test against zero before any comparison.
std::atomic<UINT> message_barre_creee{0};

// Both handles are loaded once and kept for the life of the process; one stays null if its
// resource cannot be loaded.
struct Icones {
    std::once_flag une_fois;
    HICON normale = nullptr;
    HICON alerte = nullptr;
};

Icones& icones() {
    static Icones i;
    return i;
}

void charger_icones() {
    Icones& i = icones();
    std::call_once(i.une_fois, [&] {
        HINSTANCE module = GetModuleHandleW(nullptr);
        const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
        i.normale = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, cx, cy, 0));
        i.alerte = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(2), IMAGE_ICON, cx, cy, 0));
    });
}

// The fields common to every shell call. uFlags stays zero, so each caller must declare the fields
// it fills in; deletion needs nothing more.
NOTIFYICONDATAW donnees_icone(PoigneeFenetre zone) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof(d);
    d.hWnd = static_cast<HWND>(zone);
    d.uID = identifiant_icone;
    return d;
}

LRESULT CALLBACK procedure(HWND h, UINT message, WPARAM w, LPARAM l) {
    return traiter_message_zone(h, message, w, l);
}

void menu_contextuel(HWND h) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (const EntreeMenuZone& e : entrees_menu_zone()) {
        // Zero is free to mark the separator because TrackPopupMenu also returns 0 when nothing is
        // chosen. The converted text is a temporary that lives until AppendMenuW returns, by which
        // time the menu has its own copy.
        if (e.identifiant == 0)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(e.identifiant),
                        reinterpret_cast<const wchar_t*>(utf8_vers_utf16(e.texte).c_str()));
    }
    // Without the foreground, the menu would stay open when the user clicks elsewhere; the WM_NULL
    // posted afterwards completes the same arrangement.
    SetForegroundWindow(h);
    POINT p{};
    GetCursorPos(&p);
    // TPM_RETURNCMD gives the identifier back here instead of sending WM_COMMAND. The call runs
    // its own message loop, so a timer check can take place while the menu is open.
    const int choix = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, 0, h, nullptr));
    PostMessageW(h, WM_NULL, 0, 0);
    DestroyMenu(menu);
    executer_choix_menu(choix, fenetres_zone().get(), zone_interne::services_du_fil());
}

}  // namespace

namespace zone_interne {

// The version can only be set once the icon exists. Version 4 puts the event in the low word of
// the callback's l, where traiter_message_zone reads it, and hides the standard tooltip unless
// NIF_SHOWTIP is given.
void ajouter_icone(PoigneeFenetre zone) {
    NOTIFYICONDATAW d = donnees_icone(zone);
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    d.uCallbackMessage = message_icone_zone;
    d.hIcon = icones().normale;
    copier_utf16(d.szTip, "Tolvex");
    Shell_NotifyIconW(NIM_ADD, &d);
    d.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &d);
    char16_t infobulle[128];
    copier_utf16(infobulle, "Tolvex");
    noter_ajout(infobulle);
}

// Only NIF_INFO is set, so the icon and tooltip stay as they are. The title keeps at most 63
// UTF-16 units and the text 255.
void montrer_ballon(PoigneeFenetre zone, std::string_view titre, std::string_view message, bool information) {
    NOTIFYICONDATAW d = donnees_icone(zone);
    d.uFlags = NIF_INFO;
    d.dwInfoFlags = information ? NIIF_INFO : NIIF_WARNING;
    copier_utf16(d.szInfoTitle, titre);
    copier_utf16(d.szInfo, message);
    Shell_NotifyIconW(NIM_MODIFY, &d);
    char16_t titre_info[64], info[256];
    copier_utf16(titre_info, titre);
    copier_utf16(info, message);
    noter_ballon(titre_info, info, information);
}

void modifier_icone(PoigneeFenetre zone, bool alerte, std::string_view texte) {
    NOTIFYICONDATAW d = donnees_icone(zone);
    d.uFlags = NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    d.hIcon = alerte ? icones().alerte : icones().normale;
    copier_utf16(d.szTip, texte);
    Shell_NotifyIconW(NIM_MODIFY, &d);
    char16_t infobulle[128];
    copier_utf16(infobulle, texte);
    noter_icone(alerte, infobulle);
}

void supprimer_icone(PoigneeFenetre zone) {
    NOTIFYICONDATAW d = donnees_icone(zone);
    Shell_NotifyIconW(NIM_DELETE, &d);
    noter_suppression();
}

// A null handle must be stopped here: PostMessageW would take it as a post to the calling thread's
// own queue.
void poster_fermeture(PoigneeFenetre fenetre) {
    if (fenetre) PostMessageW(static_cast<HWND>(fenetre), WM_CLOSE, 0, 0);
}

}  // namespace zone_interne

bool poster_message_zone(PoigneeFenetre zone, std::uint32_t message, std::uintptr_t w, std::intptr_t l) {
    return zone && PostMessageW(static_cast<HWND>(zone), message, w, l) != 0;
}

std::intptr_t traiter_message_zone(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t w, std::intptr_t l) {
    HWND h = static_cast<HWND>(fenetre);
    const ServicesZone& services = zone_interne::services_du_fil();
    // The number is assigned at run time, so it cannot be a case label below.
    const UINT barre_creee = message_barre_creee.load();
    if (barre_creee != 0 && message == barre_creee) {
        // Explorer restarted: the icon back, then its state.
        zone_interne::ajouter_icone(fenetre);
        surveiller_lecteurs(fenetre, services);
        return 0;
    }
    switch (message) {
        case WM_TIMER:
        case message_rafraichir_zone:
            surveiller_lecteurs(fenetre, services);
            return 0;
        case message_icone_zone:
            switch (LOWORD(l)) {
                case NIN_SELECT:
                case NIN_KEYSELECT:
                case NIN_BALLOONUSERCLICK:
                case WM_LBUTTONDBLCLK:
                    ouvrir_fenetre_principale(fenetres_zone().get(), services);
                    break;
                case WM_CONTEXTMENU:
                    menu_contextuel(h);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_DESTROY:
            zone_interne::supprimer_icone(fenetre);
            PostQuitMessage(0);
            return 0;
        // WM_CLOSE comes through here: the default procedure destroys the window, which sends
        // WM_DESTROY, and its quit message ends the loop in executer_zone.
        default:
            return DefWindowProcW(h, message, w, l);
    }
}

void executer_zone(std::shared_ptr<FenetresPartagees> fenetres, ServicesZone services) {
    if (!fenetres) return;
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSW classe{};
    classe.lpfnWndProc = procedure;
    classe.hInstance = module;
    classe.lpszClassName = L"TolvexZone";
    // A second run in the same process finds the class already there.
    RegisterClassW(&classe);
    message_barre_creee.store(RegisterWindowMessageW(L"TaskbarCreated"));

    // Set before the window is created, since creation already calls the procedure, which asks for
    // these services. The pointer refers to this function's parameter, so every later exit clears
    // it.
    zone_interne::definir_services_du_fil(&services);
    // Top-level, not message-only, so that the TaskbarCreated broadcast reaches it.
    HWND h = CreateWindowExW(0, L"TolvexZone", L"Tolvex (zone)", 0, 0, 0, 0, 0, nullptr, nullptr, module, nullptr);
    if (!h) {
        zone_interne::definir_services_du_fil(nullptr);
        return;
    }
    // From here other threads can post to the window; their messages wait in the queue until the
    // loop starts.
    fenetres->zone.store(h);
    // Must precede ajouter_icone, which reads the loaded handle.
    charger_icones();
    zone_interne::ajouter_icone(h);
    surveiller_lecteurs(h, services);
    SetTimer(h, minuterie_zone, periode_verification_ms, nullptr);

    MSG m;
    // Stops on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    zone_interne::definir_services_du_fil(nullptr);
}

}  // namespace tolvex
