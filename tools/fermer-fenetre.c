/* Posts WM_CLOSE to the window titled "Tolvex" a given time after it
 * appears; used by compter-plantages.sh to close the program mid-analysis.
 * Usage: fermer-fenetre.exe DELAI_MS [ATTENTE_MAX_MS]
 * Exit code: 0 posted, 2 no such window within the wait. */
#include <stdlib.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    const DWORD delai = argc > 1 ? (DWORD)_wtoi(argv[1]) : 0;
    const DWORD attente = argc > 2 ? (DWORD)_wtoi(argv[2]) : 30000;
    const ULONGLONG debut = GetTickCount64();
    HWND fenetre = NULL;
    while (!(fenetre = FindWindowW(NULL, L"Tolvex"))) {
        if (GetTickCount64() - debut > attente) return 2;
        Sleep(10);
    }
    Sleep(delai);
    return PostMessageW(fenetre, WM_CLOSE, 0, 0) ? 0 : 2;
}
