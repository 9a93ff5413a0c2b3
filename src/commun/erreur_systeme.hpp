#pragma once
// The system's message for an error code, as shown to the user:
// "<message> (os error <code>)".
#include <cstdint>
#include <string>

namespace tolvex {

// Platform: GetLastError() on Windows, errno elsewhere.
std::uint32_t derniere_erreur_systeme();
// Platform: the bare message for a code, without trailing line breaks or dot spaces.
std::string message_systeme(std::uint32_t code);

std::string texte_erreur_systeme(std::uint32_t code);

}  // namespace tolvex
