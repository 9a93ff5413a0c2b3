#include "demarrage/instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "donnees/fichiers.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {
namespace {

// The one line a later start sends.
constexpr std::string_view demande_affichage = "montrer\n";

std::filesystem::path dossier_instance() {
    if (const auto run = lire_variable("XDG_RUNTIME_DIR"); run && !run->empty()) return *run;
    return chemin_natif(trouver_dossier_donnees());
}

// The socket beside the lock; none when its path is too long for one.
std::optional<sockaddr_un> adresse_instance() {
    const std::string chemin = (dossier_instance() / "tolvex-instance.sock").string();
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (chemin.size() >= sizeof a.sun_path) return std::nullopt;
    std::memcpy(a.sun_path, chemin.c_str(), chemin.size() + 1);
    return a;
}

// Only this user (or the administrator) may ask for the window.
bool pair_admis(int fd) {
    ucred pair{};
    socklen_t taille = sizeof pair;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &pair, &taille) != 0) return false;
    return pair.uid == ::geteuid() || pair.uid == 0;
}

// Reads the request of one connection; a silent peer is given up on.
bool lire_demande(int fd) {
    const timeval une_seconde{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &une_seconde, sizeof une_seconde);
    char tampon[16];
    std::size_t lu = 0;
    while (lu < sizeof tampon) {
        const ssize_t n = ::read(fd, tampon + lu, sizeof tampon - lu);
        if (n > 0) {
            lu += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return std::string_view(tampon, lu) == demande_affichage;
}

}  // namespace

std::vector<std::string> arguments_processus(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

bool prendre_instance_unique() {
    const std::filesystem::path fichier = dossier_instance() / "tolvex-instance.lock";
    // Kept open for the life of the process: the lock goes with it.
    const int fd = ::open(fichier.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;
}

void ecouter_instances(std::function<void()> montrer) {
    const auto adresse = adresse_instance();
    if (!adresse) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Holding the lock, this instance owns the name: a socket left by one
    // that ended is replaced.
    ::unlink(adresse->sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*adresse), sizeof *adresse) != 0 ||
        ::chmod(adresse->sun_path, 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    // For the life of the process, as the lock.
    std::thread([fd, montrer = std::move(montrer)] {
        for (;;) {
            const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                // Out of descriptors for a moment: try again later.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            const bool montrer_fenetre = pair_admis(c) && lire_demande(c);
            ::close(c);
            if (montrer_fenetre) montrer();
        }
    }).detach();
}

// Beside the lock it goes with (systeme.hpp). The running instance may
// still be starting and not listen yet: a short while is given to it.
void ramener_instance() {
    const auto adresse = adresse_instance();
    if (!adresse) return;
    for (int essai = 0; essai < 40; ++essai) {
        if (essai > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*adresse), sizeof *adresse) == 0) {
            std::size_t ecrit = 0;
            while (ecrit < demande_affichage.size()) {
                const ssize_t n = ::send(fd, demande_affichage.data() + ecrit, demande_affichage.size() - ecrit,
                                         MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                ecrit += static_cast<std::size_t>(n);
            }
            ::close(fd);
            return;
        }
        const int e = errno;
        ::close(fd);
        if (e != ENOENT && e != ECONNREFUSED && e != EAGAIN && e != EINTR) return;
    }
}

}  // namespace tolvex
