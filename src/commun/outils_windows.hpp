#pragma once
// Windows only, for the Windows members of the platform pairs: wide strings
// (UTF-16 there) and a kernel handle closed when it goes out of scope.
#include <windows.h>

#include <string>
#include <string_view>

#include "commun/utf.hpp"

namespace tolvex {

inline std::wstring large(std::string_view texte) {
    const std::u16string u = utf8_vers_utf16(texte);
    return std::wstring(u.begin(), u.end());
}

inline std::string etroit(std::wstring_view texte) {
    return utf16_vers_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(texte.data()), texte.size()));
}

struct Poignee {
    HANDLE h = nullptr;
    Poignee() = default;
    explicit Poignee(HANDLE v) : h(v) {}
    Poignee(const Poignee&) = delete;
    Poignee& operator=(const Poignee&) = delete;
    ~Poignee() { fermer(); }
    void fermer() {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = nullptr;
    }
};

}  // namespace tolvex
