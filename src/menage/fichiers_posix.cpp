// POSIX stand-ins of the Windows file services of the clean-up.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>

#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/montage_posix.hpp"
#include "commun/utf.hpp"
#include "menage/plateforme.hpp"

namespace tolvex {
namespace {

namespace fs = std::filesystem;

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t ecart_1601 = 11'644'473'600;

Erreur erreur_errno() { return Erreur{texte_erreur_systeme(static_cast<std::uint32_t>(errno))}; }

std::int64_t temps_fichier(const struct timespec& t) {
    // Before 1601 is not a file time: it reads as the earliest one.
    if (t.tv_sec < -ecart_1601) return 0;
    const std::int64_t s = static_cast<std::int64_t>(t.tv_sec) + ecart_1601;
    if (s > (INT64_MAX - 9'999'999) / 10'000'000) return INT64_MAX;
    return s * 10'000'000 + t.tv_nsec / 100;
}

AttributsFichier depuis_stat(const struct stat& st) {
    AttributsFichier a;
    if (S_ISLNK(st.st_mode)) {
        a.attributs = attribut_reparse;
    } else if (S_ISDIR(st.st_mode)) {
        a.attributs = attribut_dossier;
    } else {
        a.attributs = 0x20;  // FILE_ATTRIBUTE_ARCHIVE, as a plain file has
        a.taille = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    // No write right for the owner stands for the read-only attribute.
    if (!(st.st_mode & S_IWUSR)) a.attributs |= attribut_lecture_seule;
    a.ecriture = temps_fichier(st.st_mtim);
    return a;
}

}  // namespace

NatifMenage vers_natif_menage(std::string_view chemin) { return chemin_natif(chemin).native(); }

std::string nom_en_texte(const NatifMenage& nom) {
    std::string texte;
    for (std::size_t pos = 0; pos < nom.size();) ajouter_utf8(texte, decoder_utf8(nom, pos));
    return texte;
}

Resultat<AttributsFichier> lire_attributs(const NatifMenage& chemin, bool suivre_lien) {
    struct stat st;
    if ((suivre_lien ? ::stat(chemin.c_str(), &st) : ::lstat(chemin.c_str(), &st)) != 0) return erreur_errno();
    return depuis_stat(st);
}

DossierMenage::~DossierMenage() {
    if (poignee_ != invalide) ::close(static_cast<int>(poignee_));
}

DossierMenage::DossierMenage(DossierMenage&& autre) noexcept : poignee_(autre.poignee_), montage_(autre.montage_) {
    autre.poignee_ = invalide;
}

DossierMenage& DossierMenage::operator=(DossierMenage&& autre) noexcept {
    if (this != &autre) {
        if (poignee_ != invalide) ::close(static_cast<int>(poignee_));
        poignee_ = autre.poignee_;
        montage_ = autre.montage_;
        autre.poignee_ = invalide;
    }
    return *this;
}

namespace {

int fd_de(const DossierMenage& d) { return static_cast<int>(d.poignee_); }

// The folder's own mount, read on its descriptor.
bool lire_montage(int fd, std::uint64_t& montage) {
    struct statx sx;
    if (statx_entree(fd, "", sx) != 0 || !S_ISDIR(sx.stx_mode)) return false;
    montage = montage_de(sx);
    return true;
}

std::int64_t temps_statx(const struct statx_timestamp& t) {
    return temps_fichier(timespec{static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)});
}

AttributsFichier depuis_statx(const struct statx& sx) {
    struct stat st{};
    st.st_mode = sx.stx_mode;
    st.st_size = static_cast<off_t>(sx.stx_size);
    AttributsFichier a = depuis_stat(st);
    a.ecriture = temps_statx(sx.stx_mtime);
    return a;
}

}  // namespace

Resultat<DossierMenage> ouvrir_depart(const NatifMenage& chemin) {
    DossierMenage d;
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return erreur_errno();
    d.poignee_ = fd;
    if (!lire_montage(fd, d.montage_)) return erreur_errno();
    return d;
}

std::optional<std::vector<EntreeMenage>> lister_entrees(const DossierMenage& dossier) {
    // A copy of the descriptor for the listing, which closedir ends.
    const int copie = ::fcntl(fd_de(dossier), F_DUPFD_CLOEXEC, 0);
    if (copie < 0) return std::nullopt;
    DIR* d = ::fdopendir(copie);
    if (!d) {
        ::close(copie);
        return std::nullopt;
    }
    ::rewinddir(d);
    std::vector<EntreeMenage> entrees;
    for (;;) {
        errno = 0;
        const struct dirent* e = ::readdir(d);
        // End of listing or a failure: what was given so far stands.
        if (!e) break;
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        entrees.push_back({n, {}, true});
    }
    ::closedir(d);
    for (EntreeMenage& e : entrees) {
        struct statx sx;
        if (statx_entree(fd_de(dossier), e.nom.c_str(), sx) != 0) {
            e.lu = false;
            continue;
        }
        e.attributs = depuis_statx(sx);
        e.identite = sx.stx_ino;
        // A mount point, of a folder or of a single file, is left alone.
        if (montage_de(sx) != dossier.montage_) e.attributs.attributs |= attribut_reparse;
    }
    return entrees;
}

SortEntree ouvrir_sous_dossier(const DossierMenage& parent, const EntreeMenage& entree, bool, DossierMenage& sous) {
    const NatifMenage& nom = entree.nom;
    const int fd = ::openat(fd_de(parent), nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link by now (refused as ELOOP, or as ENOTDIR with O_DIRECTORY)
        // is left alone like the links of the listing.
        struct stat st;
        const bool lien = (errno == ELOOP || errno == ENOTDIR) &&
                          ::fstatat(fd_de(parent), nom.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        return lien ? SortEntree::laissee : SortEntree::echec;
    }
    DossierMenage d;
    d.poignee_ = fd;
    struct statx sx;
    if (statx_entree(fd, "", sx) != 0 || !S_ISDIR(sx.stx_mode)) return SortEntree::echec;
    d.montage_ = montage_de(sx);
    // Mounted there since the listing.
    if (d.montage_ != parent.montage_) return SortEntree::laissee;
    // Another folder moved in under the name since the listing.
    if (sx.stx_ino != entree.identite) return SortEntree::echec;
    sous = std::move(d);
    return SortEntree::faite;
}

SortEntree effacer_dans(const DossierMenage& dossier, const EntreeMenage& entree) {
    const NatifMenage& nom = entree.nom;
    // unlinkat removes the name in this very folder whatever it stands for
    // by now (a link goes, not its target), needs no change of mode for a
    // read-only file, and refuses a folder and a mount point.
    return ::unlinkat(fd_de(dossier), nom.c_str(), 0) == 0 ? SortEntree::faite : SortEntree::echec;
}

bool retirer_sous_dossier(const DossierMenage& parent, const NatifMenage& nom, DossierMenage& sous) {
    sous = DossierMenage();
    return ::unlinkat(fd_de(parent), nom.c_str(), AT_REMOVEDIR) == 0;
}

Resultat<void> effacer_fichier(const NatifMenage& chemin) {
    if (::unlink(chemin.c_str()) != 0) return erreur_errno();
    return {};
}

std::optional<std::string> chemin_reel(const DossierMenage& dossier) {
    // The kernel's own name of the descriptor: the folder itself, whatever
    // link led to it.
    std::error_code ec;
    const fs::path reel = fs::read_symlink("/proc/self/fd/" + std::to_string(fd_de(dossier)), ec);
    if (ec || reel.empty() || reel.native()[0] != '/') return std::nullopt;
    return chemin_depuis_natif(reel);
}

std::string noms_longs(std::string_view chemin) { return std::string(chemin); }

std::uint32_t vider_corbeille(std::string_view) {
    return 0x80004001;  // E_NOTIMPL: there is no recycle bin here
}

std::int64_t heure_fichier_actuelle() {
    struct timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    return temps_fichier(t);
}

}  // namespace tolvex
