#pragma once
// Windows test files only: whether the program runs under Wine, whose ntdll
// alone exports wine_get_version, and the POSIX links that Wine's own API
// cannot make.
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "commun/outils_windows.hpp"

namespace tolvex::test {

inline bool sous_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

namespace detail {
inline bool present(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}
}  // namespace detail

// The Unix path Wine gives a Windows one.
inline std::string chemin_unix(const std::filesystem::path& p) {
    using Fonction = char* (*)(const wchar_t*);
    const auto f = reinterpret_cast<Fonction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!f) return {};
    char* u = f(p.c_str());
    if (!u) return {};
    std::string s = u;
    HeapFree(GetProcessHeap(), 0, u);
    return s;
}

// A POSIX link lien -> cible made by the Unix ln, which Wine starts as a
// Unix program; true once the link is there. Wine shows such a link to a
// folder as a reparse point, but the C++ library's remove_all, which the
// fixtures end with, follows it: a link made here must never lead out of
// the test's own folders, nor to one of its own ancestors.
inline bool lien_posix(const std::string& cible, const std::filesystem::path& lien) {
    const std::string u = chemin_unix(lien.parent_path());
    if (u.empty()) return false;
    const auto l = lien.filename().u8string();
    std::wstring ligne = L"ln -s \"" + large(cible) + L"\" \"" + large(u) + L"/" +
                         large(std::string(l.begin(), l.end())) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(L"Z:\\bin\\ln", ligne.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Wine does not always wait for a Unix child: the link is looked for.
    for (int i = 0; i < 500 && !detail::present(lien); ++i) Sleep(10);
    return detail::present(lien);
}

}  // namespace tolvex::test
