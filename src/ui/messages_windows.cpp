/*
 * Posts to the window's queue and returns without waiting for handling.
 */
#include "ui/messages.hpp"

#include <windows.h>

namespace tolvex {

void poster_message(PoigneeFenetre fenetre, std::uint32_t message) {
    // Given a null window, PostMessageW would post to the calling thread's own queue.
    if (fenetre) PostMessageW(static_cast<HWND>(fenetre), message, 0, 0);
}

}  // namespace tolvex
