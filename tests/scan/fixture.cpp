/*
 * Builds folder trees on disk under a fresh root and turns both the expected and the walked totals
 * into the same form, so that a test can compare them directly. generer_arbre makes its files
 * through a Fixture while it keeps the totals each folder must reach; sommes_de and gros_relatifs
 * bring a walk to the same relative paths and order. The destructor of Fixture deletes its root,
 * so a tree must be walked while its Fixture is alive.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <vector>

#include "commun/chemin.hpp"

namespace tolvex::essai {

fs::path natif_u8(std::string_view utf8) {
    // A path built from plain char would be read in the platform's narrow encoding; char8_t has it
    // read as UTF-8.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

namespace {

// Keeps the names of two fixtures of one process apart even if random_device repeats a number.
std::atomic<unsigned> compteur{0};

// Largest first, with the path to break ties: lists with the same entries end up in the same
// order, whatever order they were found in.
void trier_gros(std::vector<GrosFichier>& g) {
    std::sort(g.begin(), g.end(), [](const GrosFichier& x, const GrosFichier& y) {
        return x.taille != y.taille ? x.taille > y.taille : x.chemin < y.chemin;
    });
}

// Gives the owner access again to folders a test has closed, since remove_all could not empty
// them.
void rendre_accessible(const fs::path& racine) {
    std::error_code ec;
    fs::permissions(racine, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(racine, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator opens a folder only at the next increment, so the rights given here come in
        // time to descend into it. Links are passed over because fs::permissions would follow them
        // and change the target.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

}  // namespace

Fixture::Fixture() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::random_device alea;
    racine_ = base_fixtures() / ("tolvex-scan-" + std::string(test ? test->name() : "x") + "-" +
                                 std::to_string(alea()) + "-" + std::to_string(compteur++));
    fs::create_directories(racine_);
}

// Errors go to ec and are dropped: a failed clean-up leaves files behind instead of throwing from
// a destructor.
Fixture::~Fixture() {
    std::error_code ec;
    rendre_accessible(racine_);
    fs::remove_all(racine_, ec);
}

std::string Fixture::chemin() const { return chemin_depuis_natif(racine_); }

fs::path Fixture::dossier(std::string_view rel) const {
    const fs::path p = racine_ / natif_u8(rel);
    fs::create_directories(p);
    return p;
}

fs::path Fixture::fichier(std::string_view rel, std::uint64_t taille) const {
    const fs::path p = racine_ / natif_u8(rel);
    fs::create_directories(p.parent_path());
    { std::ofstream(p, std::ios::binary); }
    // Growing the file writes no data, so sizes above 1 GiB stay cheap where the file system keeps
    // holes.
    if (taille) fs::resize_file(p, taille);
    return p;
}

ArbreGenere generer_arbre(const Fixture& f, std::uint64_t graine, unsigned nb_dossiers, unsigned nb_fichiers) {
    // The standard fixes the output of mt19937_64 but not that of the distributions, hence the
    // plain % below: one seed gives one tree everywhere.
    std::mt19937_64 rng(graine);
    std::vector<std::string> rel{""};
    // parent[i] is the index in rel of the folder holding rel[i]. The root, index 0, is its own
    // parent, so the climbing loops count it and then stop.
    std::vector<std::size_t> parent{0};
    std::map<std::string, Attendu> attendu{{"", {}}};
    std::vector<GrosFichier> gros;
    for (unsigned i = 0; i < nb_dossiers; ++i) {
        const std::size_t p = rng() % rel.size();
        const std::string nom = "d" + std::to_string(i);
        rel.push_back(rel[p].empty() ? nom : rel[p] + "\\" + nom);
        parent.push_back(p);
        std::string natif = rel.back();
        for (char& c : natif)
            if (c == '\\') c = '/';
        f.dossier(natif);
        // Makes a zero entry at once, so a folder that stays empty is expected too.
        attendu[rel.back()];
        // Starts at the parent, as a folder does not count itself: a new d0\d3 adds one to d0 and
        // one to the root.
        for (std::size_t a = p;; a = parent[a]) {
            ++attendu[rel[a]].dossiers;
            if (a == 0) break;
        }
    }
    for (unsigned i = 0; i < nb_fichiers; ++i) {
        const std::size_t d = rng() % rel.size();
        std::uint64_t taille;
        std::string nom = "f" + std::to_string(i);
        switch (rng() % 16) {
            case 0: taille = 0; break;
            case 1: taille = taille_gros_fichier + rng() % (1u << 30); break;
            case 2:
                nom = "CACHEDIR.TAG";
                taille = 43;
                // A second tag in one folder would overwrite the first yet be counted twice, so it
                // becomes an ordinary file of 43 bytes.
                if (attendu[rel[d]].cachedir) nom = "f" + std::to_string(i);
                break;
            default: taille = rng() % (1u << 20); break;
        }
        std::string natif = rel[d].empty() ? nom : rel[d] + "\\" + nom;
        for (char& c : natif)
            if (c == '\\') c = '/';
        f.fichier(natif, taille);
        if (nom == "CACHEDIR.TAG") attendu[rel[d]].cachedir = true;
        if (taille >= taille_gros_fichier) gros.push_back({rel[d].empty() ? nom : rel[d] + "\\" + nom, taille});
        // Starts at d itself, unlike the loop for folders: a file counts in its own folder and in
        // each one above.
        for (std::size_t a = d;; a = parent[a]) {
            attendu[rel[a]].octets += taille;
            ++attendu[rel[a]].fichiers;
            if (a == 0) break;
        }
    }
    trier_gros(gros);
    return {std::move(attendu), std::move(gros)};
}

std::vector<GrosFichier> gros_relatifs(const Analyse& a) {
    std::vector<GrosFichier> s;
    const std::string prefixe = joindre_chemin(a.arbre.nom, "");
    for (const GrosFichier& g : a.gros_fichiers) {
        // rfind from position 0 can match only at the start, so this is a "begins with" test.
        EXPECT_EQ(g.chemin.rfind(prefixe, 0), 0u) << g.chemin;
        s.push_back({g.chemin.substr(prefixe.size()), g.taille});
    }
    trier_gros(s);
    return s;
}

namespace {

// The root gets the key "" whatever its name, and names below are joined with '\', which are the
// keys generer_arbre uses.
void sommes(const Noeud& n, const std::string& rel, std::map<std::string, Attendu>& sortie) {
    sortie[rel] = {n.octets, n.fichiers, n.dossiers, n.cachedir};
    for (const Noeud& e : n.enfants) sommes(e, rel.empty() ? e.nom : rel + "\\" + e.nom, sortie);
}

}  // namespace

std::map<std::string, Attendu> sommes_de(const Noeud& racine) {
    std::map<std::string, Attendu> sortie;
    sommes(racine, "", sortie);
    return sortie;
}

::testing::AssertionResult invariants_tenus(const Noeud& n) {
    std::uint64_t octets = 0, fichiers = 0, dossiers = 0;
    for (std::size_t i = 0; i < n.enfants.size(); ++i) {
        const Noeud& e = n.enfants[i];
        if (i > 0 && n.enfants[i - 1].octets < e.octets)
            return ::testing::AssertionFailure() << n.nom << ": children not largest first";
        if (auto r = invariants_tenus(e); !r) return r;
        octets += e.octets;
        fichiers += e.fichiers;
        dossiers += e.dossiers + 1;
    }
    if (n.illisible && (n.octets || n.fichiers || n.dossiers || n.cachedir || !n.enfants.empty()))
        return ::testing::AssertionFailure() << n.nom << ": unreadable node with contents";
    // Bytes and files may exceed the children's, because a folder has files of its own that are
    // not nodes. Folders are all nodes, so their count must match exactly.
    if (n.octets < octets || n.fichiers < fichiers || n.dossiers != dossiers)
        return ::testing::AssertionFailure() << n.nom << ": sums below the children's";
    return ::testing::AssertionSuccess();
}

// Compares bytes, so case matters here. The pointer leads into n.enfants and is good only while
// that vector is unchanged.
const Noeud* enfant(const Noeud& n, std::string_view nom) {
    for (const Noeud& e : n.enfants)
        if (e.nom == nom) return &e;
    return nullptr;
}

}  // namespace tolvex::essai
