// What only Windows can tell: the shell's icon, the window's class and
// title, the icon resources, and the TaskbarCreated broadcast.
#include <windows.h>
#include <shellapi.h>

#include "aide_fil.hpp"
#include "aide_zone.hpp"

namespace tolvex::test {

// NIM_MODIFY succeeds only for an icon the shell holds.
bool icone_presente(PoigneeFenetre zone) {
    NOTIFYICONDATAW d{};
    // The window and uID together name the icon to the shell. A probe that succeeds also leaves
    // "sonde" as the tip until the next update, so the text is tested through etat_icone_zone.
    d.cbSize = sizeof(d);
    d.hWnd = static_cast<HWND>(zone);
    d.uID = 1;
    d.uFlags = NIF_TIP;
    copier_utf16(d.szTip, "sonde");
    return Shell_NotifyIconW(NIM_MODIFY, &d) != FALSE;
}

}  // namespace tolvex::test

namespace tolvex {
namespace {

TEST(ZoneWindows, IconesDesRessources) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    for (int id : {1, 2}) {
        for (int cote : {GetSystemMetrics(SM_CXSMICON), 32, 256}) {
            SCOPED_TRACE(std::to_string(id) + " " + std::to_string(cote));
            HANDLE h = LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, cote, cote, 0);
            ASSERT_NE(h, nullptr);
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(static_cast<HICON>(h), &info));
            BITMAP b{};
            // A monochrome icon has no colour bitmap; its mask then gives the size. Such a mask is
            // twice as high as the icon, but the width compared here holds in both cases.
            GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(b), &b);
            EXPECT_EQ(b.bmWidth, cote);
            // GetIconInfo hands over copies of the bitmaps, which the caller must delete apart
            // from the icon itself.
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
            DestroyIcon(static_cast<HICON>(h));
        }
    }
}

TEST_F(ZoneFil, FenetreCacheeDeClasseTolvexZone) {
    regler(0);
    ASSERT_NO_FATAL_FAILURE(demarrer());
    HWND h = static_cast<HWND>(zone);
    EXPECT_EQ(FindWindowW(L"TolvexZone", L"Tolvex (zone)"), h);
    EXPECT_FALSE(IsWindowVisible(h));
    // The window is hidden but top-level: a message-only window would not receive the
    // TaskbarCreated broadcast.
    EXPECT_EQ(GetParent(h), nullptr);
    DWORD processus = 0;
    EXPECT_NE(GetWindowThreadProcessId(h, &processus), GetCurrentThreadId());
    EXPECT_EQ(processus, GetCurrentProcessId());
}

TEST_F(ZoneFil, TaskbarCreatedRemetLIcone) {
    regler(1'000'000);
    ASSERT_NO_FATAL_FAILURE(demarrer());
    ASSERT_TRUE(test::icone_presente(zone));
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof(d);
    d.hWnd = static_cast<HWND>(zone);
    d.uID = 1;
    // Takes the icon away without the zone knowing, which is the state after a restart of the
    // shell.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
    ASSERT_FALSE(test::icone_presente(zone));

    // RegisterWindowMessageW gives the same number for the same string throughout the session, so
    // this is the message the shell broadcasts, sent here to one window only.
    ASSERT_TRUE(PostMessageW(static_cast<HWND>(zone), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0));
    ASSERT_TRUE(attendre_verifications(2));
    EXPECT_TRUE(test::icone_presente(zone));
    // The check that follows put the alert state back.
    EXPECT_TRUE(etat_icone_zone().alerte);
}

}  // namespace
}  // namespace tolvex
