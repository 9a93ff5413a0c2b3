/*
 * Builds the user's error text from the platform's message and the code.
 */
#include "commun/erreur_systeme.hpp"

namespace tolvex {

std::string texte_erreur_systeme(std::uint32_t code) {
    return message_systeme(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace tolvex
