#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "commun/chemin.hpp"
#include "commun/montage_posix.hpp"
#include "scan/listage.hpp"

namespace tolvex {
namespace {

constexpr std::size_t taille_tampon = 65'536;

class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

CheminNatif natif_a_lister(std::string_view chemin) { return chemin_natif(chemin).native(); }

CheminNatif natif_enfant(const CheminNatif& parent, NomNatif nom_natif) {
    CheminNatif s;
    s.reserve(parent.size() + 1 + nom_natif.size());
    s = parent;
    if (s.empty() || s.back() != '/') s.push_back('/');
    s.append(nom_natif);
    return s;
}

bool lister_dossier(const CheminNatif& dossier, RecepteurListage& recepteur) {
    // The path is followed when it is a link: only entries met inside a
    // listing are tested for links and mount points.
    Descripteur fd(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    // A mount point is told by its mount ID: a bind mount of a folder of
    // the same file system keeps the device number.
    struct statx sx_dossier;
    if (statx_entree(fd.get(), "", sx_dossier) != 0) return false;
    const std::uint64_t montage = montage_de(sx_dossier);

    std::unique_ptr<char[]> tampon(new char[taille_tampon]);
    for (;;) {
        const ssize_t n = ::getdents64(fd.get(), tampon.get(), taille_tampon);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t pos = 0; pos < n;) {
            const auto* d = reinterpret_cast<const struct dirent64*>(tampon.get() + pos);
            pos += d->d_reclen;
            const char* nom = d->d_name;
            if (nom[0] == '.' && (nom[1] == 0 || (nom[1] == '.' && nom[2] == 0))) continue;

            struct statx sx;
            if (statx_entree(fd.get(), nom, sx) != 0) {
                // Removed since the listing: it is simply gone. Anything else
                // (a folder without search right) leaves the sizes unknown.
                if (errno == ENOENT) continue;
                return false;
            }
            const std::string_view nom_vu(nom, std::strlen(nom));
            EntreeListage e{nom_vu, nom_vu, 0, false, false};
            if (S_ISDIR(sx.stx_mode)) {
                e.dossier = true;
                e.reparse = montage_de(sx) != montage;
            } else if (S_ISLNK(sx.stx_mode)) {
                // A link to a folder is dropped like a junction; a link to
                // anything else counts as a file of its own size.
                struct stat cible;
                e.reparse = true;
                e.dossier = ::fstatat(fd.get(), nom, &cible, 0) == 0 && S_ISDIR(cible.st_mode);
                e.taille = sx.stx_size;
            } else {
                e.taille = sx.stx_size;
            }
            recepteur.recevoir(e);
        }
    }
}

}  // namespace tolvex
