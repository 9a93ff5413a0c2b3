#pragma once
// Windows test files only: whether the program runs under Wine, whose ntdll
// alone exports wine_get_version.
#include <windows.h>

namespace tolvex::test {

inline bool sous_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace tolvex::test
