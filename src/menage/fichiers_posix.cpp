// POSIX stand-ins of the Windows file services of the clean-up.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

namespace {

// 0 once the entry is deleted through its folder's handle, else the errno.
// unlinkat removes a name whatever it stands for, so the entry is first
// checked to be still the one listed: a file swapped in, or rewritten, since
// would be judged by the filters on the old one.
int effacer_entree(const DossierMenage& dossier, const EntreeMenage& entree) {
    const NatifMenage& nom = entree.nom;
    struct statx sx;
    if (statx_entree(fd_de(dossier), nom.c_str(), sx) != 0) return errno;
    const AttributsFichier a = depuis_statx(sx);
    constexpr std::uint32_t sorte = attribut_dossier | attribut_reparse;
    const AttributsFichier& avant = entree.attributs;
    if (montage_de(sx) != dossier.montage_ || sx.stx_ino != entree.identite ||
        (a.attributs & sorte) != (avant.attributs & sorte) || a.taille != avant.taille || a.ecriture != avant.ecriture)
        return ESTALE;
    // A link goes, not its target; no change of mode is needed for a
    // read-only file; a folder is refused.
    return ::unlinkat(fd_de(dossier), nom.c_str(), 0) == 0 ? 0 : errno;
}

}  // namespace

SortEntree effacer_dans(const DossierMenage& dossier, const EntreeMenage& entree) {
    return effacer_entree(dossier, entree) == 0 ? SortEntree::faite : SortEntree::echec;
}

bool retirer_sous_dossier(const DossierMenage& parent, const NatifMenage& nom, DossierMenage& sous) {
    sous = DossierMenage();
    return ::unlinkat(fd_de(parent), nom.c_str(), AT_REMOVEDIR) == 0;
}

namespace {

// POSIX follows at most this many links in one path.
constexpr int liens_max = 40;

// The entry nom of dossier as a listing gives it, read on objet, the entry
// opened as itself.
bool lire_entree(const DossierMenage& dossier, const std::string& nom, int objet, EntreeMenage& e) {
    struct statx sx;
    if (statx_entree(objet, "", sx) != 0) return false;
    e.nom = nom;
    e.attributs = depuis_statx(sx);
    e.identite = sx.stx_ino;
    if (montage_de(sx) != dossier.montage_) e.attributs.attributs |= attribut_reparse;
    return true;
}

// The names of a path between its separators, last first: a stack whose
// next name is at the back.
void empiler_noms(std::string_view chemin, std::string_view separateurs, std::vector<std::string>& pile) {
    std::vector<std::string> noms;
    std::size_t debut = 0;
    while (debut <= chemin.size()) {
        std::size_t fin = chemin.find_first_of(separateurs, debut);
        if (fin == std::string_view::npos) fin = chemin.size();
        if (fin > debut) noms.emplace_back(chemin.substr(debut, fin - debut));
        debut = fin + 1;
    }
    pile.insert(pile.end(), std::make_move_iterator(noms.rbegin()), std::make_move_iterator(noms.rend()));
}

// A walk holds a descriptor for every level it is in: the soft limit most
// systems give (1024) would stop it halfway down a planted deep tree, where
// Windows, whose handles know no such limit, goes to the bottom.
void lever_limite_descripteurs() {
    struct rlimit r;
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur >= r.rlim_max) return;
    r.rlim_cur = r.rlim_max;
    (void)::setrlimit(RLIMIT_NOFILE, &r);
}

DossierMenage ouvrir_chemin(const char* chemin) {
    DossierMenage d;
    d.poignee_ = ::open(chemin, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (d.ouvert() && !lire_montage(fd_de(d), d.montage_)) d = DossierMenage();
    return d;
}

// A descriptor of its own on the same folder.
DossierMenage copier(const DossierMenage& d) {
    DossierMenage c;
    c.poignee_ = ::fcntl(fd_de(d), F_DUPFD_CLOEXEC, 0);
    c.montage_ = d.montage_;
    return c;
}

}  // namespace

DepartMenage ouvrir_chemin_depart(std::string_view chemin) {
    lever_limite_descripteurs();
    DepartMenage d;
    auto echec = [&](int e) {
        d.sorte = DepartMenage::Sorte::introuvable;
        d.texte = texte_erreur_systeme(static_cast<std::uint32_t>(e));
        return std::move(d);
    };
    // The drive root of the table is where the path begins; a native path
    // begins at the root of the system.
    std::string racine = "/";
    std::string_view reste = chemin;
    if (chemin.size() >= 2 && chemin[1] == ':' && std::isalpha(static_cast<unsigned char>(chemin[0]))) {
        racine = chemin_natif(std::string(chemin.substr(0, 2)) + "\\").native();
        reste.remove_prefix(2);
    }
    // "." and ".." of the path as given are resolved on its text, as
    // Windows does; those of a link's target on the folders it leads
    // through.
    std::vector<std::string> donnes, a_faire;
    empiler_noms(reste, "/\\", donnes);
    while (!donnes.empty()) {
        std::string nom = std::move(donnes.back());
        donnes.pop_back();
        if (nom == "..") {
            if (!a_faire.empty()) a_faire.pop_back();
        } else if (nom != ".") {
            a_faire.push_back(std::move(nom));
        }
    }
    std::reverse(a_faire.begin(), a_faire.end());

    // The folders from the root down to where the walk of the path stands,
    // and that place as a native path, for messages.
    std::vector<DossierMenage> pile;
    pile.push_back(ouvrir_chemin(racine.c_str()));
    if (!pile.back().ouvert()) return echec(errno);
    std::string natif = racine == "/" ? "" : racine;
    std::vector<std::size_t> longueurs;
    // The link named by the path itself, which is the file deleted when it
    // leads to a file.
    std::optional<EntreeMenage> lien_final;
    DossierMenage parent_lien;
    int liens = 0;
    while (!a_faire.empty()) {
        const std::string nom = std::move(a_faire.back());
        a_faire.pop_back();
        const bool dernier = a_faire.empty();
        if (nom == ".") continue;
        if (nom == "..") {
            if (pile.size() > 1) {
                pile.pop_back();
                natif.resize(longueurs.back());
                longueurs.pop_back();
            }
            continue;
        }
        const DossierMenage& ici = pile.back();
        // O_PATH with O_NOFOLLOW: a link is opened as itself, so that its
        // owner and its target are read on the very link met.
        const int fd = ::openat(fd_de(ici), nom.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return echec(errno);
        DossierMenage ouvert;
        ouvert.poignee_ = fd;
        struct stat st;
        if (::fstat(fd, &st) != 0) return echec(errno);
        if (S_ISLNK(st.st_mode)) {
            if (++liens > liens_max) return echec(ELOOP);
            if (st.st_uid != 0 && st.st_uid != ::geteuid()) {
                d.sorte = DepartMenage::Sorte::lien_refuse;
                d.texte = chemin_depuis_natif(natif + "/" + nom);
                return d;
            }
            std::string cible(4096, '\0');
            const ssize_t n = ::readlinkat(fd, "", cible.data(), cible.size());
            if (n < 0) return echec(errno);
            if (static_cast<std::size_t>(n) >= cible.size()) return echec(ENAMETOOLONG);
            cible.resize(static_cast<std::size_t>(n));
            if (dernier && !lien_final) {
                EntreeMenage e;
                if (!lire_entree(ici, nom, fd, e)) return echec(errno);
                lien_final = std::move(e);
                parent_lien = copier(ici);
                if (!parent_lien.ouvert()) return echec(errno);
            }
            if (!cible.empty() && cible[0] == '/') {
                pile.clear();
                longueurs.clear();
                pile.push_back(ouvrir_chemin("/"));
                if (!pile.back().ouvert()) return echec(errno);
                natif.clear();
            }
            empiler_noms(cible, "/", a_faire);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (!lire_montage(fd, ouvert.montage_)) return echec(errno);
            longueurs.push_back(natif.size());
            natif += "/" + nom;
            pile.push_back(std::move(ouvert));
            continue;
        }
        if (!dernier) return echec(ENOTDIR);
        d.sorte = DepartMenage::Sorte::fichier;
        if (lien_final) {
            d.entree = std::move(*lien_final);
            d.parent = std::move(parent_lien);
            return d;
        }
        if (!lire_entree(ici, nom, fd, d.entree)) return echec(errno);
        d.parent = copier(ici);
        if (!d.parent.ouvert()) return echec(errno);
        return d;
    }
    // The folder reached, opened again to be listed.
    d.sorte = DepartMenage::Sorte::dossier;
    const int fd = ::openat(fd_de(pile.back()), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        d.texte = texte_erreur_systeme(static_cast<std::uint32_t>(errno));
        return d;
    }
    d.dossier.poignee_ = fd;
    d.dossier.montage_ = pile.back().montage_;
    return d;
}

Resultat<void> effacer_fichier_depart(const DepartMenage& depart) {
    if (depart.sorte != DepartMenage::Sorte::fichier) return Erreur{texte_erreur_systeme(EISDIR)};
    if (const int e = effacer_entree(depart.parent, depart.entree)) return Erreur{texte_erreur_systeme(static_cast<std::uint32_t>(e))};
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
