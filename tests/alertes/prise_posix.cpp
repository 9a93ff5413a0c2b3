/*
 * Loopback TCP over POSIX sockets, a Prise being the plain descriptor. A server listens, accepts,
 * receives, sends and closes through these calls, while toquer plays a client that only connects,
 * enough to wake a blocked accept. Sockets are made close-on-exec, so that programs started by the
 * tests do not inherit them and hold the port or a connection open.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "prise.hpp"

namespace tolvex::test {

namespace {
sockaddr_in boucle(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}
}  // namespace

Prise ecouter_local(std::uint16_t& port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return prise_invalide;
    // Port 0 lets the system choose; getsockname then writes the chosen port into a.
    sockaddr_in a = boucle(0);
    socklen_t n = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        close(s);
        return prise_invalide;
    }
    port = ntohs(a.sin_port);
    return s;
}

Prise accepter(Prise ecoute) {
    const int s = accept4(static_cast<int>(ecoute), nullptr, nullptr, SOCK_CLOEXEC);
    return s < 0 ? prise_invalide : s;
}

std::ptrdiff_t recevoir(Prise prise, char* tampon, std::size_t taille) {
    return recv(static_cast<int>(prise), tampon, taille, 0);
}

bool envoyer_tout(Prise prise, std::string_view octets) {
    while (!octets.empty()) {
        // MSG_NOSIGNAL makes a connection closed by the peer an error here rather than a SIGPIPE,
        // which would end the test program. send may take only part, hence the loop.
        const ssize_t n = send(static_cast<int>(prise), octets.data(), octets.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void fermer_prise(Prise prise) {
    if (prise != prise_invalide) close(static_cast<int>(prise));
}

void toquer(std::uint16_t port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    sockaddr_in a = boucle(port);
    (void)connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    close(s);
}

}  // namespace tolvex::test
