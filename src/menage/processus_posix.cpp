// Child processes through posix_spawnp and two pipes.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "menage/plateforme.hpp"

// Runs a child to its end and returns its exit code with what it wrote. The order matters: the
// pipes are made, the child is spawned on their write ends, the parent drops its own copies,
// drains both read ends, and only then reaps the child, which could otherwise block on a full pipe
// while the parent sat in waitpid.
extern char** environ;

namespace tolvex {
namespace {

// Owns a pipe, [0] for reading and [1] for writing. fermer leaves -1 behind, so the destructor
// cannot close a number since reused elsewhere.
struct Tube {
    int fd[2] = {-1, -1};
    ~Tube() {
        fermer(0);
        fermer(1);
    }
    void fermer(int i) {
        if (fd[i] >= 0) ::close(fd[i]);
        fd[i] = -1;
    }
};

// Both pipes at once, so that a child filling one never waits on us.
void lire_les_deux(int sortie, int erreurs, std::string& texte_sortie, std::string& texte_erreurs) {
    pollfd p[2] = {{sortie, POLLIN, 0}, {erreurs, POLLIN, 0}};
    std::string* cible[2] = {&texte_sortie, &texte_erreurs};
    char tampon[65536];
    int ouverts = 2;
    while (ouverts > 0) {
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A drained pipe whose writers are gone may report POLLHUP alone; ignoring it would
            // make poll return at once, forever.
            if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(p[i].fd, tampon, sizeof tampon);
            if (n > 0) {
                cible[i]->append(tampon, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips negative descriptors, so the other pipe carries on alone. The Tube
                // still closes this one.
                p[i].fd = -1;
                --ouverts;
            }
        }
    }
}

}  // namespace

std::string chemin_pour_programme(std::string_view chemin) { return chemin_natif(chemin).string(); }

Resultat<ExecutionBrute> lancer_programme(std::string_view programme, const std::vector<std::string>& arguments) {
    const std::string nom(programme);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(nom.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Close-on-exec, so that children started by other threads meanwhile do
    // not hold our pipes open.
    Tube sortie, erreurs;
    if (::pipe2(sortie.fd, O_CLOEXEC) != 0 || ::pipe2(erreurs.fd, O_CLOEXEC) != 0)
        return Erreur{texte_erreur_systeme(static_cast<std::uint32_t>(errno))};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input closed: the child reads end of file at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicates on 1 and 2 lose close-on-exec and survive into the program.
    posix_spawn_file_actions_adddup2(&actions, sortie.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, erreurs.fd[1], 2);
    pid_t pid = 0;
    const int e = ::posix_spawnp(&pid, nom.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno.
    if (e != 0) return Erreur{texte_erreur_systeme(static_cast<std::uint32_t>(e))};
    // With a write end still open here, read would never see end of file.
    sortie.fermer(1);
    erreurs.fermer(1);

    ExecutionBrute r;
    lire_les_deux(sortie.fd[0], erreurs.fd[0], r.sortie, r.erreurs);
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    // Exit status 3 gives 3; death by SIGKILL (9) gives 137.
    if (WIFEXITED(statut))
        r.code = static_cast<std::uint32_t>(WEXITSTATUS(statut));
    else if (WIFSIGNALED(statut))
        r.code = 128 + static_cast<std::uint32_t>(WTERMSIG(statut));
    else
        r.code = 1;
    return r;
}

}  // namespace tolvex
