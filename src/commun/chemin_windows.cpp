#include <windows.h>

#include "commun/chemin.hpp"
#include "commun/utf.hpp"

namespace tolvex {
namespace {

// A "." or ".." component, which the long-path prefix would make a
// literal name.
bool a_des_composants_points(const std::wstring& w) {
    std::size_t debut = 0;
    while (debut <= w.size()) {
        std::size_t fin = w.find(L'\\', debut);
        if (fin == std::wstring::npos) fin = w.size();
        const std::wstring_view c(w.data() + debut, fin - debut);
        if (c == L"." || c == L"..") return true;
        debut = fin + 1;
    }
    return false;
}

std::wstring chemin_complet(const std::wstring& w) {
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0) return w;
    std::wstring complet(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, complet.data(), nullptr);
    if (n == 0 || n >= complet.size()) return w;
    complet.resize(n);
    return complet;
}

}  // namespace

std::filesystem::path chemin_natif(std::string_view chemin) {
    const std::u16string large = utf8_vers_utf16(chemin);
    std::wstring w(large.begin(), large.end());
    if (w.rfind(L"\\\\?\\", 0) == 0) return w;
    // Made absolute and normal only when needed: the system's normalisation
    // also drops the trailing dots and spaces of names, which a listed name
    // may hold and the long-path prefix keeps.
    if (w.size() > 1 && w[0] == L'\\' && w[1] == L'\\') return a_des_composants_points(w) ? chemin_complet(w) : w;
    for (wchar_t& c : w)
        if (c == L'/') c = L'\\';
    const bool absolu = w.size() >= 3 && w[1] == L':' && w[2] == L'\\';
    // The prefix would make "." and ".." names, and cannot take a relative path.
    if (!absolu || a_des_composants_points(w)) w = chemin_complet(w);
    if (w.size() >= 3 && w[1] == L':' && w[2] == L'\\') return L"\\\\?\\" + w;
    return w;
}

std::string chemin_depuis_natif(const std::filesystem::path& natif) {
    std::wstring w = natif.wstring();
    if (w.rfind(L"\\\\?\\", 0) == 0) w.erase(0, 4);
    const std::u16string large(w.begin(), w.end());
    return utf16_vers_utf8(large);
}

}  // namespace tolvex
