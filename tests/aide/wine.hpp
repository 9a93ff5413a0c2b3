#pragma once
// Windows test files only: whether the program runs under Wine, whose ntdll
// alone exports wine_get_version, and the POSIX links that Wine's own API
// cannot make.
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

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

namespace detail {
// Runs a Unix program, which Wine starts as such, to its end.
inline bool lancer_unix(const wchar_t* programme, std::wstring ligne) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(programme, ligne.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

inline std::wstring chemin_unix_large(const std::filesystem::path& p) {
    const std::string u = chemin_unix(p.parent_path());
    if (u.empty()) return {};
    const auto l = p.filename().u8string();
    return large(u) + L"/" + large(std::string(l.begin(), l.end()));
}
}  // namespace detail

// A POSIX link lien -> cible made by the Unix ln, which Wine starts as a
// Unix program; true once the link is there. Wine shows such a link to a
// folder as a reparse point, but the C++ library's remove_all, which the
// fixtures end with, follows it: a link made here must never lead out of
// the test's own folders, nor to one of its own ancestors.
inline bool lien_posix(const std::string& cible, const std::filesystem::path& lien) {
    const std::wstring u = detail::chemin_unix_large(lien);
    if (u.empty() || !detail::lancer_unix(L"Z:\\bin\\ln", L"ln -s \"" + large(cible) + L"\" \"" + u + L"\""))
        return false;
    // Wine does not always wait for a Unix child: the link is looked for.
    for (int i = 0; i < 500 && !detail::present(lien); ++i) Sleep(10);
    return detail::present(lien);
}

// Removes, at the end of its scope, a link made by lien_posix, with the
// Unix rm: Wine's own calls act on what the link names, and remove_all
// never ends on a link left behind once what it names is gone.
class LienPosixRetire {
public:
    explicit LienPosixRetire(std::filesystem::path lien) : lien_(std::move(lien)) {}
    ~LienPosixRetire() {
        const std::wstring u = detail::chemin_unix_large(lien_);
        if (u.empty() || !detail::lancer_unix(L"Z:\\bin\\rm", L"rm -f \"" + u + L"\"")) return;
        for (int i = 0; i < 500 && detail::present(lien_); ++i) Sleep(10);
    }
    LienPosixRetire(const LienPosixRetire&) = delete;
    LienPosixRetire& operator=(const LienPosixRetire&) = delete;

private:
    std::filesystem::path lien_;
};

}  // namespace tolvex::test
