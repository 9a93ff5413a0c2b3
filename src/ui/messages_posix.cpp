/*
 * Does nothing with the message: both parameters are ignored.
 */
#include "ui/messages.hpp"

namespace tolvex {

void poster_message(PoigneeFenetre, std::uint32_t) {}

}  // namespace tolvex
