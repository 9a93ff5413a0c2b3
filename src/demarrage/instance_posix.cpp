#include "demarrage/instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "donnees/fichiers.hpp"

namespace tolvex {

std::vector<std::string> arguments_processus(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

bool prendre_instance_unique() {
    std::filesystem::path dossier;
    if (const auto run = lire_variable("XDG_RUNTIME_DIR"); run && !run->empty()) dossier = *run;
    else dossier = chemin_natif(trouver_dossier_donnees());
    const std::filesystem::path fichier = dossier / "tolvex-instance.lock";
    // Kept open for the life of the process: the lock goes with it.
    const int fd = ::open(fichier.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace tolvex
