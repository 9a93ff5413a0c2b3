#include "outils.hpp"

#include <fstream>
#include <ostream>

#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex::essai_menage {

fs::path natif_u8(std::string_view utf8) {
    // Going through char8_t makes the path read the bytes as UTF-8; plain char would use the
    // system's narrow encoding on Windows.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

fs::path Arbre::natif(std::string_view rel) const {
    // Joining an empty path would add a trailing separator to the root.
    return rel.empty() ? dossier_.natif() : dossier_.natif() / natif_u8(rel);
}

std::string Arbre::chemin(std::string_view rel) const {
    std::string s = chemin_depuis_natif(dossier_.natif());
    if (rel.empty()) return s;
    std::string r(rel);
    for (char& c : r)
        if (c == '/') c = '\\';
    return joindre_chemin(s, r);
}

fs::path Arbre::dossier(std::string_view rel) const {
    const fs::path p = natif(rel);
    fs::create_directories(p);
    return p;
}

fs::path Arbre::fichier(std::string_view rel, std::uint64_t taille) const {
    const fs::path p = natif(rel);
    fs::create_directories(p.parent_path());
    { std::ofstream(p, std::ios::binary) << std::string(taille < 16 ? taille : 0, 'x'); }
    // Larger files are created empty, then extended, so no content has to be written. The stream
    // above is already closed at this point.
    if (taille >= 16) fs::resize_file(p, taille);
    return p;
}

Doublures::Doublures() {
    const auto avant = lire_variable("PATH");
    const auto u8 = dossier_.natif().u8string();
    const std::string dossier(u8.begin(), u8.end());
    // No separator is added when PATH was absent, since an empty entry means the current folder on
    // POSIX.
    path_.emplace("PATH", dossier + (avant ? separateur_path() + *avant : ""));
}

void Doublures::ajouter(std::string_view programme) {
    // On POSIX, chemin_sonde() is the native path itself.
    const fs::path cible = dossier_.natif() / natif_u8(nom_doublure(programme));
    fs::copy_file(natif_u8(chemin_sonde_natif()), cible, fs::copy_options::overwrite_existing);
    // The copy must be executable to be found and run through PATH.
    fs::permissions(cible, fs::perms::owner_all, fs::perm_options::add);
}

Langue::Langue(bool en_anglais) : avant_(anglais.load()) { anglais.store(en_anglais); }
Langue::~Langue() { anglais.store(avant_); }

}  // namespace tolvex::essai_menage

namespace tolvex {

void PrintTo(const ResultatExecution& r, std::ostream* os) {
    *os << (r.succes ? "{succes, \"" : "{echec, \"") << r.texte << "\"}";
}

void PrintTo(const ResultatAction& r, std::ostream* os) {
    *os << "{sortie \"" << r.sortie << "\", fichiers " << r.fichiers << ", octets " << r.octets << ", echecs "
        << r.echecs << "}";
}

}  // namespace tolvex
