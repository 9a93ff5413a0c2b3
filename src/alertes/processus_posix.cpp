#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "alertes/processus.hpp"
#include "commun/erreur_systeme.hpp"

extern char** environ;

namespace tolvex {
namespace {

struct Tube {
    int fd[2] = {-1, -1};
    ~Tube() {
        for (int f : fd)
            if (f >= 0) close(f);
    }
    void fermer(int i) {
        if (fd[i] >= 0) close(fd[i]);
        fd[i] = -1;
    }
};

}  // namespace

SortieProcessus lancer_processus(std::string_view programme, const std::vector<std::string>& arguments) {
    SortieProcessus s;
    Tube sortie, erreurs;
    if (pipe2(sortie.fd, O_CLOEXEC) != 0 || pipe2(erreurs.fd, O_CLOEXEC) != 0) {
        s.erreur_lancement = texte_erreur_systeme(derniere_erreur_systeme());
        return s;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, 0);
    posix_spawn_file_actions_adddup2(&actions, sortie.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, erreurs.fd[1], 2);

    const std::string nom(programme);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(nom.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int r = posix_spawnp(&pid, nom.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) {
        s.erreur_lancement = texte_erreur_systeme(static_cast<std::uint32_t>(r));
        return s;
    }
    sortie.fermer(1);
    erreurs.fermer(1);

    // Both pipes are drained together so that neither fills up.
    pollfd attente[2] = {{sortie.fd[0], POLLIN, 0}, {erreurs.fd[0], POLLIN, 0}};
    std::string* cibles[2] = {&s.sortie, &s.erreurs};
    int ouverts = 2;
    while (ouverts > 0) {
        if (poll(attente, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (attente[i].fd < 0 || attente[i].revents == 0) continue;
            char tampon[4096];
            const ssize_t n = read(attente[i].fd, tampon, sizeof tampon);
            if (n > 0) {
                cibles[i]->append(tampon, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                attente[i].fd = -1;
                --ouverts;
            }
        }
    }
    int etat = 0;
    while (waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(etat))
        s.code = static_cast<std::uint32_t>(WEXITSTATUS(etat));
    else if (WIFSIGNALED(etat))
        s.code = 128u + static_cast<std::uint32_t>(WTERMSIG(etat));
    return s;
}

}  // namespace tolvex
