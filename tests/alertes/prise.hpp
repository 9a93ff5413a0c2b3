#pragma once
// The few socket calls the loopback test server needs.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvex::test {

using Prise = std::intptr_t;
inline constexpr Prise prise_invalide = -1;

// Listens on 127.0.0.1 on a port the system picks, written to port.
Prise ecouter_local(std::uint16_t& port);
Prise accepter(Prise ecoute);
// Bytes read, 0 at the end, negative on error.
std::ptrdiff_t recevoir(Prise prise, char* tampon, std::size_t taille);
bool envoyer_tout(Prise prise, std::string_view octets);
void fermer_prise(Prise prise);
// Connects to 127.0.0.1:port and closes at once.
void toquer(std::uint16_t port);

}  // namespace tolvex::test
