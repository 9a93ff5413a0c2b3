/*
 * Reads, writes, renames, lists and deletes files through POSIX calls, on paths that chemin_natif
 * first turns into native ones. System failures come back as values: an error text, an empty
 * optional, an empty list or false. To replace a file whole, ecrire_fichier must fill and sync a
 * new one before renommer_remplacer puts it over the target. DossierTenu instead keeps a folder
 * open and names entries relative to that descriptor, so its calls reach the same folder even if
 * the path comes to lead elsewhere.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <new>
#include <system_error>

#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/fichier.hpp"
#include "commun/fichier_natif_posix.hpp"

namespace tolvex {
namespace {

// Reads errno, so it must run before any other call that could change it.
Erreur erreur_errno() { return Erreur{texte_erreur_systeme(static_cast<std::uint32_t>(errno))}; }

// Closes the descriptor on every way out of lire_fichier, exceptions included. Copying is deleted
// because two owners would close the same number twice.
class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() { ::close(fd_); }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;

private:
    int fd_;
};

}  // namespace

LectureFichier lire_fichier(std::string_view chemin, std::uint64_t taille_max) {
    LectureFichier l;
    // A missing file, or a path through something that is not a folder, is absent and carries no
    // error text; other codes give echec with the text. Content read so far is dropped.
    const auto echec = [&](int code) {
        l.issue = code == ENOENT || code == ENOTDIR ? LectureFichier::Issue::absent : LectureFichier::Issue::echec;
        if (l.issue == LectureFichier::Issue::echec) l.erreur = texte_erreur_systeme(static_cast<std::uint32_t>(code));
        l.contenu.clear();
        return l;
    };
    const int fd = ::open(chemin_natif(chemin).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return echec(errno);
    Descripteur garde(fd);
    struct stat st{};
    if (::fstat(fd, &st) != 0) return echec(errno);
    // Refuses early, before reading. The limit itself is allowed: with taille_max 10, a file of 10
    // bytes passes and one of 11 does not.
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > taille_max) {
        l.issue = LectureFichier::Issue::trop_grand;
        return l;
    }
    try {
        // The size only serves to reserve memory; the loop reads until read returns 0, so a file
        // that reports size 0 is still read whole.
        if (st.st_size > 0) l.contenu.reserve(static_cast<std::size_t>(st.st_size));
        char tampon[65536];
        for (;;) {
            const ssize_t n = ::read(fd, tampon, sizeof tampon);
            if (n < 0) {
                // A signal came before any byte was read: nothing is lost by asking again.
                if (errno == EINTR) continue;
                return echec(errno);
            }
            if (n == 0) break;
            // A file that grew since its size was read.
            if (l.contenu.size() + static_cast<std::size_t>(n) > taille_max) {
                l.contenu = {};
                l.issue = LectureFichier::Issue::trop_grand;
                return l;
            }
            l.contenu.append(tampon, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as a file too large, not as a system error.
        l.contenu = {};
        l.issue = LectureFichier::Issue::trop_grand;
        return l;
    }
    l.issue = LectureFichier::Issue::lu;
    return l;
}

Resultat<void> ecrire_fichier(std::string_view chemin, std::string_view octets) {
    return ecrire_fichier_natif(chemin_natif(chemin), octets);
}

Resultat<void> ecrire_fichier_natif(const std::filesystem::path& natif, std::string_view octets) {
    // Whatever stands at the name goes first, a link as itself: the write
    // then lands in a file of its own, never in what a link names.
    if (::unlink(natif.c_str()) != 0 && errno != ENOENT) return erreur_errno();
    // With O_EXCL the open fails if something took the name again after the unlink, rather than
    // writing into it.
    const int fd = ::open(natif.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return erreur_errno();
    std::size_t fait = 0;
    while (fait < octets.size()) {
        // write may take fewer bytes than asked: of 10 bytes, if 4 go through, the next turn sends
        // 6 from offset 4.
        const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The text is taken before close, which may set errno itself.
            Erreur e = erreur_errno();
            ::close(fd);
            return e;
        }
        fait += static_cast<std::size_t>(n);
    }
    // On the disk before the rename, so a power cut never leaves an empty file.
    if (::fsync(fd) != 0) {
        Erreur e = erreur_errno();
        ::close(fd);
        return e;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) return erreur_errno();
    return {};
}

Resultat<void> renommer_remplacer(std::string_view depuis, std::string_view vers) {
    // rename replaces the target in one step, so another process opening that name finds the old
    // file or the new one. Both paths must lie on the same file system.
    if (::rename(chemin_natif(depuis).c_str(), chemin_natif(vers).c_str()) != 0) return erreur_errno();
    return {};
}

EmpreinteFichier empreinte_fichier(std::string_view chemin) {
    struct stat st{};
    if (::stat(chemin_natif(chemin).c_str(), &st) != 0) return {};
    // Size and modification time in nanoseconds: 2 s and 5 ns give 2,000,000,005.
    return {true, static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool existe(std::string_view chemin) {
    struct stat st{};
    // stat follows links, so a link whose target is gone counts as not existing.
    return ::stat(chemin_natif(chemin).c_str(), &st) == 0;
}

void creer_dossiers(std::string_view chemin) {
    std::error_code ec;
    // The error code keeps this call from throwing on a system failure, and is then dropped.
    std::filesystem::create_directories(chemin_natif(chemin), ec);
}

Resultat<void> supprimer_fichier(std::string_view chemin) {
    // A missing file is an error here, whereas ecrire_fichier_natif accepts it.
    if (::unlink(chemin_natif(chemin).c_str()) != 0) return erreur_errno();
    return {};
}

namespace {

// The names of an open listing, which is closed.
std::vector<std::string> lister(DIR* d) {
    std::vector<std::string> noms;
    // A null listing, from a failed open, gives an empty list, the same as an empty folder.
    if (!d) return noms;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view nom = e->d_name;
        if (nom_simple(nom)) noms.emplace_back(nom);
    }
    ::closedir(d);
    return noms;
}

}  // namespace

std::vector<std::string> noms_du_dossier(std::string_view dossier) {
    return lister(::opendir(chemin_natif(dossier).c_str()));
}

std::string texte_nom_refuse() { return texte_erreur_systeme(EINVAL); }

std::optional<DossierTenu> DossierTenu::ouvrir(std::string_view chemin) {
    // O_NOFOLLOW refuses a link only as the last part of the path; links in the folders above are
    // still followed.
    const int fd = ::open(chemin_natif(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return DossierTenu(fd, std::string(chemin));
}

DossierTenu::~DossierTenu() {
    if (poignee_ >= 0) ::close(static_cast<int>(poignee_));
}

DossierTenu::DossierTenu(DossierTenu&& autre) noexcept : poignee_(autre.poignee_), chemin_(std::move(autre.chemin_)) {
    // -1 marks the moved-from object as holding nothing, so its destructor does not close the
    // descriptor now owned here.
    autre.poignee_ = -1;
}

std::vector<std::string> DossierTenu::noms() const {
    // A listing of its own: fdopendir takes the descriptor it is given.
    const int fd = ::openat(static_cast<int>(poignee_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    DIR* d = ::fdopendir(fd);
    if (!d) ::close(fd);
    return lister(d);
}

std::optional<std::int64_t> DossierTenu::secondes_depuis_ecriture(std::string_view nom) const {
    struct stat st{};
    // The time is that of a link itself, unlike the free function of the same name, which follows
    // it. The copy into a string gives the C call its terminating zero.
    if (!nom_simple(nom) || ::fstatat(static_cast<int>(poignee_), std::string(nom).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    // Negative when the file's time lies ahead of the clock.
    return static_cast<std::int64_t>(std::time(nullptr)) - static_cast<std::int64_t>(st.st_mtime);
}

Resultat<void> DossierTenu::supprimer(std::string_view nom) const {
    if (!nom_simple(nom)) return Erreur{texte_nom_refuse()};
    // With flags 0, unlinkat removes a link as itself and refuses a folder.
    if (::unlinkat(static_cast<int>(poignee_), std::string(nom).c_str(), 0) != 0) return erreur_errno();
    return {};
}

std::optional<std::int64_t> secondes_depuis_ecriture(std::string_view chemin) {
    struct stat st{};
    if (::stat(chemin_natif(chemin).c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::int64_t>(std::time(nullptr)) - static_cast<std::int64_t>(st.st_mtime);
}

}  // namespace tolvex
