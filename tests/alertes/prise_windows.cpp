/*
 * Loopback TCP over Winsock, with SOCKET values carried as Prise. Winsock must be started before
 * the first socket is made, so the two functions that make one from nothing see to it; the others
 * work on a Prise obtained after that. Failures to listen or accept come out as prise_invalide.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "prise.hpp"

namespace tolvex::test {

namespace {
// The static runs WSAStartup once, even when several threads arrive together. A failed start is
// not tried again; it shows as socket failing in the caller. Winsock then stays up until the
// process ends.
void demarrer_winsock() {
    static const bool pret = [] {
        WSADATA d;
        return WSAStartup(MAKEWORD(2, 2), &d) == 0;
    }();
    (void)pret;
}

sockaddr_in boucle(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// SOCKET is unsigned, so a test for a negative value would never see a failure; INVALID_SOCKET is
// compared by name.
Prise vers_prise(SOCKET s) { return s == INVALID_SOCKET ? prise_invalide : static_cast<Prise>(s); }
}  // namespace

Prise ecouter_local(std::uint16_t& port) {
    demarrer_winsock();
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return prise_invalide;
    sockaddr_in a = boucle(0);
    int n = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        closesocket(s);
        return prise_invalide;
    }
    port = ntohs(a.sin_port);
    return vers_prise(s);
}

Prise accepter(Prise ecoute) { return vers_prise(accept(static_cast<SOCKET>(ecoute), nullptr, nullptr)); }

std::ptrdiff_t recevoir(Prise prise, char* tampon, std::size_t taille) {
    // SOCKET_ERROR is -1, which gives the negative result promised for an error.
    return recv(static_cast<SOCKET>(prise), tampon, static_cast<int>(taille), 0);
}

bool envoyer_tout(Prise prise, std::string_view octets) {
    while (!octets.empty()) {
        const int n = send(static_cast<SOCKET>(prise), octets.data(), static_cast<int>(octets.size()), 0);
        if (n <= 0) return false;
        // If 4 of 10 bytes were taken, the next turn sends the 6 left.
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void fermer_prise(Prise prise) {
    if (prise != prise_invalide) closesocket(static_cast<SOCKET>(prise));
}

void toquer(std::uint16_t port) {
    demarrer_winsock();
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return;
    sockaddr_in a = boucle(port);
    (void)connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    closesocket(s);
}

}  // namespace tolvex::test
