// Wine keeps its tasks in the test prefix; Windows keeps the user's.
#include <windows.h>

#include "systeme_test.hpp"

namespace tolvex::test {

bool tache_de_la_machine_en_jeu() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
}

bool locale_decide_de_la_langue() { return false; }

}  // namespace tolvex::test
