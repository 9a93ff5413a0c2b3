/*
 * Hands the message to the notification area's queue; a null window drops it.
 */
#include "ui/messages.hpp"

#include "zone/zone.hpp"

namespace tolvex {

void poster_message(PoigneeFenetre fenetre, std::uint32_t message) {
    if (fenetre) poster_message_zone(fenetre, message);
}

}  // namespace tolvex
