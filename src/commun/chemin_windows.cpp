#include "commun/chemin.hpp"
#include "commun/utf.hpp"

namespace tolvex {

std::filesystem::path chemin_natif(std::string_view chemin) {
    const std::u16string large = utf8_vers_utf16(chemin);
    std::wstring w(large.begin(), large.end());
    // Relative paths cannot take the long-path prefix.
    const bool absolu = w.size() >= 3 && w[1] == L':' && (w[2] == L'\\' || w[2] == L'/');
    if (w.size() > 1 && w[0] == L'\\' && w[1] == L'\\') return w;
    if (!absolu) return w;
    for (wchar_t& c : w)
        if (c == L'/') c = L'\\';
    return L"\\\\?\\" + w;
}

std::string chemin_depuis_natif(const std::filesystem::path& natif) {
    std::wstring w = natif.wstring();
    if (w.rfind(L"\\\\?\\", 0) == 0) w.erase(0, 4);
    const std::u16string large(w.begin(), w.end());
    return utf16_vers_utf8(large);
}

}  // namespace tolvex
