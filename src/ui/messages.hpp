#pragma once
// Messages the window posts (never sends) to the notification-area window.
#include <cstdint>

#include "systeme/drapeaux.hpp"

namespace tolvex {

inline constexpr std::uint32_t message_fermer = 0x0010;       // WM_CLOSE
inline constexpr std::uint32_t message_rafraichir = 0x8001;   // WM_APP + 1

// PostMessageW with both parameters 0 on Windows; outside Windows, the
// notification area's own message queue, which stands in for its window.
void poster_message(PoigneeFenetre fenetre, std::uint32_t message);

}  // namespace tolvex
