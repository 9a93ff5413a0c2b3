#pragma once
// Windows only: a kernel handle closed when it goes out of scope.
#include <windows.h>

namespace tolvex {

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
