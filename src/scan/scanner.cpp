#include "scan/scanner.hpp"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "commun/chemin.hpp"
#include "commun/utf.hpp"
#include "scan/listage.hpp"

namespace tolvex {
namespace {

// Names the tree keeps must be UTF-8; a POSIX name need not be.
std::string texte_valide(std::string_view brut) {
    if (est_utf8_valide(brut)) return std::string(brut);
    std::string s;
    for (std::size_t pos = 0; pos < brut.size();) ajouter_utf8(s, decoder_utf8(brut, pos));
    return s;
}

// On Windows a folder's native name is UTF-16, and its UTF-8 text may have
// lost an unpaired surrogate: the native name is kept beside it.
constexpr bool noms_natifs_a_part = !std::is_same_v<NomNatif, std::string_view>;

// What one folder's own listing holds; only folders and big files keep
// their names.
class Recolte final : public RecepteurListage {
public:
    std::uint64_t octets = 0;
    std::uint64_t fichiers = 0;
    bool cachedir = false;
    std::vector<std::string> dossiers;
    std::vector<CheminNatif> natifs;  // Windows only
    std::vector<std::pair<std::string, std::uint64_t>> gros;

    // A template so that the branch of the other platform is never compiled.
    template <class R = Recolte>
    NomNatif nom_natif(std::size_t i) const {
        if constexpr (noms_natifs_a_part)
            return natifs[i];
        else
            return static_cast<const R*>(this)->dossiers[i];
    }

    void recevoir(const EntreeListage& e) override {
        if (!e.dossier) {
            octets += e.taille;
            ++fichiers;
            if (e.nom.size() == 12 && egal_ascii(e.nom)) cachedir = true;
            if (e.taille >= taille_gros_fichier) gros.emplace_back(e.nom, e.taille);
        } else if (!e.reparse) {
            dossiers.emplace_back(e.nom);
            if constexpr (noms_natifs_a_part) natifs.emplace_back(e.nom_natif);
        }
    }

private:
    static bool egal_ascii(std::string_view nom) {
        static constexpr char cible[] = "cachedir.tag";
        for (std::size_t i = 0; i < 12; ++i) {
            char c = nom[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != cible[i]) return false;
        }
        return true;
    }
};

// True when a comes before b: ASCII letters folded, then byte order.
bool nom_avant(std::string_view a, std::string_view b) {
    const auto plier = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = plier(static_cast<unsigned char>(a[i])), y = plier(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

void noter_caracteres(std::string_view texte, std::vector<bool>& vus) {
    std::size_t pos = 0;
    while (pos < texte.size() && static_cast<unsigned char>(texte[pos]) < 0x80) ++pos;
    while (pos < texte.size()) {
        const char32_t c = decoder_utf8(texte, pos);
        if (c >= 0x80 && c < vus.size()) vus[c] = true;
    }
}

void noter_arbre(const Noeud& n, std::vector<bool>& vus) {
    noter_caracteres(n.nom, vus);
    for (const Noeud& e : n.enfants) noter_arbre(e, vus);
}

Noeud noeud_vide(std::string nom) {
    Noeud n;
    n.nom = std::move(nom);
    return n;
}

Noeud parcourir(const std::string& chemin, std::string nom, const CheminNatif& natif, Progression& progression,
                ListeGros& gros) {
    if (progression.arret.load()) return noeud_vide(std::move(nom));

    Recolte recolte;
    if (!lister_dossier(natif, recolte)) {
        progression.illisibles.fetch_add(1);
        Noeud n = noeud_vide(std::move(nom));
        n.illisible = true;
        return n;
    }

    Noeud n = noeud_vide(std::move(nom));
    n.octets = recolte.octets;
    n.fichiers = recolte.fichiers;
    n.cachedir = recolte.cachedir;
    for (auto& [nom_gros, taille] : recolte.gros) {
        GrosFichier g{joindre_chemin(chemin, texte_valide(nom_gros)), taille};
        std::lock_guard verrou(gros.verrou);
        gros.fichiers.push_back(std::move(g));
    }
    progression.fichiers.fetch_add(recolte.fichiers);
    progression.octets.fetch_add(recolte.octets);

    const std::vector<std::string>& noms = recolte.dossiers;
    n.enfants.resize(noms.size());
    const auto enfant = [&](std::size_t i) {
        std::string nom_enfant = texte_valide(noms[i]);
        const std::string chemin_enfant = joindre_chemin(chemin, nom_enfant);
        n.enfants[i] =
            parcourir(chemin_enfant, std::move(nom_enfant), natif_enfant(natif, recolte.nom_natif(i)), progression, gros);
    };
    // A lone sub-folder needs no task, and a deep chain of single folders
    // then takes less stack per level.
    if (noms.size() == 1)
        enfant(0);
    else
        tbb::parallel_for(std::size_t{0}, noms.size(), enfant);

    for (const Noeud& e : n.enfants) {
        n.fichiers += e.fichiers;
        n.dossiers += e.dossiers + 1;
        n.octets += e.octets;
    }
    std::stable_sort(n.enfants.begin(), n.enfants.end(), ordre_enfants);
    return n;
}

}  // namespace

bool ordre_enfants(const Noeud& a, const Noeud& b) {
    if (a.octets != b.octets) return a.octets > b.octets;
    return nom_avant(a.nom, b.nom);
}

bool ordre_gros_fichiers(const GrosFichier& a, const GrosFichier& b) {
    if (a.taille != b.taille) return a.taille > b.taille;
    return nom_avant(a.chemin, b.chemin);
}

Noeud parcourir_dossier(std::string_view chemin, std::string_view nom, Progression& progression,
                        ListeGros& gros) {
    // The walk recurses once per level, and long paths allow some 16,000
    // levels: the pool's threads get the stack the program's own threads
    // get from the link. Set before the pool's first threads start; never
    // released, since a walk may still run while the program ends.
    [[maybe_unused]] static const auto* const pile =
        new tbb::global_control(tbb::global_control::thread_stack_size, 64u << 20);
    return parcourir(std::string(chemin), std::string(nom), natif_a_lister(chemin), progression, gros);
}

std::vector<char32_t> caracteres_des_noms(const Noeud& noeud, const std::vector<GrosFichier>& gros_fichiers) {
    std::vector<bool> vus(0x110000, false);
    noter_arbre(noeud, vus);
    for (const GrosFichier& g : gros_fichiers) noter_caracteres(g.chemin, vus);
    std::vector<char32_t> caracteres;
    for (char32_t c = 0x80; c < vus.size(); ++c)
        if (vus[c]) caracteres.push_back(c);
    return caracteres;
}

Analyse scanner_lecteur(std::string_view racine, Progression& progression) {
    const auto debut = std::chrono::steady_clock::now();
    ListeGros gros;
    Analyse a;
    a.arbre = parcourir_dossier(racine, racine, progression, gros);
    {
        std::lock_guard verrou(gros.verrou);
        a.gros_fichiers = std::move(gros.fichiers);
    }
    std::stable_sort(a.gros_fichiers.begin(), a.gros_fichiers.end(), ordre_gros_fichiers);
    const auto duree = std::chrono::steady_clock::now() - debut;
    a.duree = std::max(std::chrono::duration_cast<std::chrono::nanoseconds>(duree), std::chrono::nanoseconds{0});
    a.date = maintenant();
    a.illisibles = progression.illisibles.load();
    // Here, on the walking thread, so that the window never walks the tree for it.
    a.caracteres = caracteres_des_noms(a.arbre, a.gros_fichiers);
    return a;
}

}  // namespace tolvex
