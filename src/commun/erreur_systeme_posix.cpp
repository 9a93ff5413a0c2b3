#include <cerrno>
#include <cstring>

#include "commun/erreur_systeme.hpp"

namespace tolvex {

std::uint32_t derniere_erreur_systeme() { return static_cast<std::uint32_t>(errno); }

std::string message_systeme(std::uint32_t code) {
    char tampon[256];
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char* texte = strerror_r(static_cast<int>(code), tampon, sizeof tampon);
    return texte ? std::string(texte) : std::string("Unknown error");
}

}  // namespace tolvex
