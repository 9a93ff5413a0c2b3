#pragma once
// Secrets of the alert channels, kept by the system's credential store
// under the service "tolvex", one entry per key. They never go into a data
// file, a log or a message.
#include <optional>
#include <string>
#include <string_view>

#include "commun/resultat.hpp"

namespace tolvex {

inline constexpr std::string_view service_secrets = "tolvex";
inline constexpr std::string_view cle_pushover_jeton = "pushover-jeton";
inline constexpr std::string_view cle_pushover_utilisateur = "pushover-utilisateur";
inline constexpr std::string_view cle_ntfy_jeton = "ntfy-jeton";

// A non-empty value replaces the stored one; an empty value deletes the
// entry, and a deletion always succeeds.
Resultat<void> ecrire_secret(std::string_view cle, std::string_view valeur);
// Nothing when absent, unreadable or empty.
std::optional<std::string> lire_secret(std::string_view cle);

}  // namespace tolvex
