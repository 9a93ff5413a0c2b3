// POSIX stand-ins of the Windows file services of the clean-up.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "commun/chemin.hpp"
#include "commun/erreur_systeme.hpp"
#include "commun/utf.hpp"
#include "menage/plateforme.hpp"

namespace tolvex {
namespace {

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

NatifMenage joindre_natif(const NatifMenage& dossier, const NatifMenage& nom) {
    NatifMenage s = dossier;
    if (s.empty() || s.back() != '/') s.push_back('/');
    s += nom;
    return s;
}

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

Resultat<AttributsFichier> lire_attributs_entree(const NatifMenage& dossier, const NatifMenage& chemin) {
    struct stat st;
    if (::lstat(chemin.c_str(), &st) != 0) return erreur_errno();
    AttributsFichier a = depuis_stat(st);
    if (S_ISDIR(st.st_mode)) {
        // A mount point: another device than the folder holding it.
        struct stat parent;
        if (::stat(dossier.c_str(), &parent) != 0) return erreur_errno();
        if (parent.st_dev != st.st_dev) a.attributs |= attribut_reparse;
    }
    return a;
}

std::optional<std::vector<NatifMenage>> lister_noms(const NatifMenage& dossier) {
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return std::nullopt;
    std::vector<NatifMenage> noms;
    for (;;) {
        errno = 0;
        const struct dirent* e = ::readdir(d);
        // End of listing or a failure: what was given so far stands.
        if (!e) break;
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        noms.emplace_back(n);
    }
    ::closedir(d);
    return noms;
}

Resultat<void> definir_attributs(const NatifMenage& chemin, std::uint32_t attributs) {
    struct stat st;
    if (::stat(chemin.c_str(), &st) != 0) return erreur_errno();
    mode_t mode = st.st_mode & 07777;
    if (attributs & attribut_lecture_seule)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(chemin.c_str(), mode) != 0) return erreur_errno();
    return {};
}

Resultat<void> effacer_fichier(const NatifMenage& chemin) {
    if (::unlink(chemin.c_str()) != 0) return erreur_errno();
    return {};
}

bool retirer_dossier(const NatifMenage& chemin) { return ::rmdir(chemin.c_str()) == 0; }

std::uint32_t vider_corbeille(std::string_view) {
    return 0x80004001;  // E_NOTIMPL: there is no recycle bin here
}

std::int64_t heure_fichier_actuelle() {
    struct timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    return temps_fichier(t);
}

}  // namespace tolvex
