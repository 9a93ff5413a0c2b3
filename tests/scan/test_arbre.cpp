/*
 * Checks the functions that compare names, find nodes, match patterns, list sizes and edit a tree,
 * all on trees built in memory, so no disk is read. The helper d builds a node from finished
 * children, which makes sums and order right from the leaves up, and disque gives several tests
 * the same tree. Most tests run a table of cases and print the failing one. Lookups are checked by
 * node address, so the tree must stay put while its pointers are in use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "scan/arbre.hpp"

using namespace tolvex;

namespace {

constexpr std::uint64_t Gio = 1ull << 30;
constexpr std::uint64_t Mio = 1ull << 20;

// A folder with own files of `propres` bytes (one file) and its children,
// summed and ordered as the walker leaves them.
Noeud d(std::string nom, std::uint64_t propres, std::vector<Noeud> enfants = {}, bool cachedir = false) {
    Noeud n;
    n.nom = std::move(nom);
    n.octets = propres;
    // Own bytes stand for one file and zero bytes for none, so an empty file cannot be described
    // with this helper.
    n.fichiers = propres ? 1 : 0;
    n.cachedir = cachedir;
    for (const Noeud& e : enfants) {
        n.octets += e.octets;
        n.fichiers += e.fichiers;
        // The 1 is the child itself, added to the folders below it.
        n.dossiers += e.dossiers + 1;
    }
    n.enfants = std::move(enfants);
    // Has to come after the children are complete, since their order depends on their sums.
    std::stable_sort(n.enfants.begin(), n.enfants.end(), ordre_enfants);
    return n;
}

// The user folder has one byte of its own, so its total is taille + 1 and differs from that of the
// Temp below it.
Noeud temp_sous(std::string utilisateur, std::uint64_t taille) {
    return d(std::move(utilisateur), 1, {d("AppData", 0, {d("Local", 0, {d("Temp", taille)})})});
}

// C:\ with users, Windows, a non-ASCII folder and Rust projects.
Noeud disque() {
    // The tests index into the sorted result, not into the order written here. dev holds 10 + 8 +
    // 7 + 6 + 2 + 1 = 34 GiB, Users a little over 8, Windows a little over 4 and Éléments 10
    // bytes, so Users is enfants[1] and Éléments enfants[3]. Changing a size can move these
    // places.
    return d("C:\\", 0,
             {
                 d("Users", 0, {temp_sous("Compte", 5 * Gio), temp_sous("Bob", 3 * Gio), d("Zoé", 0, {d("AppData", 9)})}),
                 d("Windows", 0, {d("Temp", 2 * Mio), d("System32", 4 * Gio)}),
                 d("Éléments", 10),
                 d("dev", 0,
                   {
                       d("proj", 0, {d("target", 9 * Gio, {d("debug", 0, {d("target", 1 * Gio, {}, true)})}, true)}),
                       d("a", 0, {d("b", 0, {d("c", 0, {d("d", 0, {d("target", 8 * Gio, {}, true)})})})}),
                       d("e", 0, {d("f", 0, {d("g", 0, {d("h", 0, {d("i", 0, {d("target", 7 * Gio, {}, true)})})})})}),
                       d("plain", 0, {d("target", 0, {d("x", 0, {d("target", 6 * Gio, {}, true)})})}),
                       d("TARGET", 2 * Gio, {}, true),
                       d("targets", 1 * Gio, {}, true),
                   }),
             });
}

// Keeps the order of v, so the comparisons below check the order of the results as well as their
// content.
std::vector<std::string> chemins(const std::vector<CheminNoeud>& v) {
    std::vector<std::string> s;
    for (const auto& c : v) s.push_back(c.chemin);
    return s;
}

}  // namespace

TEST(Arbre, MemeNom) {
    struct Cas {
        const char* a;
        const char* b;
        bool egal;
    };
    // Equal names need not have equal lengths in bytes: KELVIN SIGN takes three in UTF-8 and k
    // one. A comparison that first looked at the lengths would fail here.
    const Cas cas[] = {
        {"Users", "users", true},
        {"Users", "Users2", false},
        {"Temp", "Tem", false},
        {"", "", true},
        {"ÉLÉMENTS", "éléments", true},
        {"\xE2\x84\xAA", "k", true},         // KELVIN SIGN folds to k
        {"\xC4\xB0", "i\xCC\x87", true},     // capital I with dot: full mapping
        {"Straße", "STRASSE", false},        // lower-casing, not case folding
        {"Éa", "éb", false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(meme_nom(c.a, c.b), c.egal) << c.a << " / " << c.b;
        // Asked the other way round too, since the answer must not depend on which side holds the
        // longer form.
        EXPECT_EQ(meme_nom(c.b, c.a), c.egal) << c.b << " / " << c.a;
    }
}

TEST(Arbre, DecouperChemin) {
    using V = std::vector<std::string_view>;
    struct Cas {
        const char* racine;
        const char* chemin;
        std::optional<V> attendu;
    };
    // Two empty answers are kept apart: V{} means the path is the root itself, nullopt that it is
    // not under the root. Doubled and trailing backslashes give no empty part, and the parts keep
    // the spelling of the path asked for.
    const Cas cas[] = {
        {"C:\\", "C:\\", V{}},
        {"C:\\", "C:", V{}},
        {"C:\\", "c:\\users\\compte", V{"users", "compte"}},
        {"C:\\", "C:\\Users\\\\Compte\\", V{"Users", "Compte"}},
        {"C:\\", "D:\\Users", std::nullopt},
        {"C:\\", "C", std::nullopt},
        {"C:\\Users\\", "c:\\USERS\\a", V{"a"}},
        // Not below C:\Users although it begins with the same letters.
        {"C:\\Users", "C:\\UsersX\\a", std::nullopt},
        {"\\\\serveur\\partage\\", "\\\\SERVEUR\\partage\\x", V{"x"}},
        {"Été", "été\\x", V{"x"}},
    };
    for (const Cas& c : cas) EXPECT_EQ(decouper_chemin(c.racine, c.chemin), c.attendu) << c.racine << " | " << c.chemin;
}

TEST(Arbre, TrouverNoeud) {
    const Noeud arbre = disque();
    const Noeud& users = arbre.enfants[1];
    ASSERT_EQ(users.nom, "Users");
    // Compte comes before Bob because it is larger, 5 GiB against 3.
    const Noeud* compte = &users.enfants[0];
    ASSERT_EQ(compte->nom, "Compte");
    struct Cas {
        const char* chemin;
        const Noeud* attendu;
    };
    // The expected values are addresses inside arbre: an equal copy of the node would not pass.
    const Cas cas[] = {
        {"C:\\", &arbre},
        {"C:", &arbre},
        {"c:\\users\\compte", compte},
        {"C:\\Users\\\\Compte", compte},
        {"C:\\Users\\Compte\\", compte},
        {"D:\\Users\\Compte", nullptr},
        {"C:\\Users\\Personne", nullptr},
        {"C:\\Users\\Compte\\AppData\\Local\\Temp\\plus", nullptr},  // Temp has no children
        {"C:\\Users\\*", nullptr},                                  // taken literally
        {"C:\\ÉLÉMENTS", &arbre.enfants[3]},
    };
    for (const Cas& c : cas) EXPECT_EQ(trouver_noeud(arbre, c.chemin), c.attendu) << c.chemin;
    // Confirms that the index used in the last case does mean the folder its path names.
    EXPECT_EQ(arbre.enfants[3].nom, "Éléments");
}

TEST(Arbre, ComparerMotif) {
    struct Cas {
        const char* motif;
        const char* nom;
        bool resultat;
    };
    // Only * is special, it may stand for nothing, and the pattern must cover the whole name. Each
    // letter of the pattern needs its own letter in the name: *b*b takes "bb" with both stars
    // empty, but not "b", where one letter would have to serve twice.
    const Cas cas[] = {
        {"*.log", "app.LOG", true},  {"*.log", "app.log.1", false}, {"a*a", "a", false},
        {"a*a", "aa", true},         {"*", "", true},               {"*", "quoi que ce soit", true},
        {"*cache*", "DxCache", true}, {"temp", "Temp2", false},     {"temp", "TEMP", true},
        {"a*b*c", "aXbYc", true},    {"a*b*c", "abc", true},        {"a*b*c", "acb", false},
        {"**", "x", true},           {"a**b", "ab", true},          {"ab*", "a", false},
        {"*ab", "b", false},         {"*b*b", "bb", true},          {"*b*b", "b", false},
        {"*É*", "été", true},        {"", "", true},                {"", "x", false},
        {"?", "a", false},           {"[a]", "a", false},
        // Sigma folds the same in both, wherever it stands.
        {"*Σ", "xΣ", true},          {"*σ", "ΟΔΟς", true},          {"ΟΔΟΣ*", "οδοσ.txt", true},
        {"*ς*", "ΣΑ", true},         {"*Σ", "xs", false},
    };
    for (const Cas& c : cas) EXPECT_EQ(comparer_motif(c.motif, c.nom), c.resultat) << c.motif << " ~ " << c.nom;
}

TEST(Arbre, ResoudreMotif) {
    const Noeud arbre = disque();
    using V = std::vector<std::string>;
    struct Cas {
        const char* motif;
        V attendu;
    };
    // Matches come in the order of the tree, largest first, and fixed parts take the tree's
    // spelling, not the pattern's. A star covers exactly one level: C:\*\Temp finds the Temp of
    // Windows but not those deeper under Users. The root comes back as "C:", without its
    // backslash.
    const Cas cas[] = {
        {"C:\\Users\\*\\AppData\\Local\\Temp", V{"C:\\Users\\Compte\\AppData\\Local\\Temp", "C:\\Users\\Bob\\AppData\\Local\\Temp"}},
        {"c:\\windows\\temp", V{"C:\\Windows\\Temp"}},
        {"C:\\Users\\*", V{"C:\\Users\\Compte", "C:\\Users\\Bob", "C:\\Users\\Zoé"}},
        {"C:\\Personne\\*", V{}},
        {"D:\\*", V{}},
        {"C:\\", V{"C:"}},
        {"C:\\*\\Temp", V{"C:\\Windows\\Temp"}},
    };
    for (const Cas& c : cas) EXPECT_EQ(chemins(resoudre_motif(arbre, c.motif)), c.attendu) << c.motif;

    const auto temps = resoudre_motif(arbre, "C:\\Users\\*\\AppData\\Local\\Temp");
    ASSERT_EQ(temps.size(), 2u);
    // The node handed back is the tree's own, the same one a plain lookup finds.
    EXPECT_EQ(temps[0].noeud, trouver_noeud(arbre, "C:\\Users\\Compte\\AppData\\Local\\Temp"));
    EXPECT_EQ(temps[0].noeud->octets, 5 * Gio);
    EXPECT_EQ(resoudre_motif(arbre, "C:\\")[0].noeud, &arbre);
}

TEST(Arbre, TrouverCiblesRust) {
    // Below dev the order is proj (10 GiB), a (8), e (7), plain (6), TARGET (2), targets (1). The
    // target under a is five levels down and is listed; the one under e is six down and is not.
    // TARGET shows that case is ignored, targets that the whole name must match.
    const Noeud arbre = disque();
    // Depth first, largest first at each level; not inside another target;
    // at most five levels down; "target" without CACHEDIR.TAG is entered;
    // the base keeps the caller's spelling.
    EXPECT_EQ(chemins(trouver_cibles_rust(arbre, "c:\\DEV\\")),
              (std::vector<std::string>{"c:\\DEV\\proj\\target", "c:\\DEV\\a\\b\\c\\d\\target",
                                        "c:\\DEV\\plain\\target\\x\\target", "c:\\DEV\\TARGET"}));
    const auto cibles = trouver_cibles_rust(arbre, "C:\\dev");
    ASSERT_FALSE(cibles.empty());
    // 9 GiB of its own and 1 GiB in the target nested under debug: the inner one is not listed,
    // but its size still counts.
    EXPECT_EQ(cibles[0].noeud->octets, 10 * Gio);
    EXPECT_TRUE(trouver_cibles_rust(arbre, "C:\\absent").empty());
    // Users exists but has no such folder, whereas the path before it is not in the tree; both
    // give an empty list.
    EXPECT_TRUE(trouver_cibles_rust(arbre, "C:\\Users").empty());
}

TEST(Arbre, ListerTailles) {
    const std::uint64_t seuil = 256 * Mio;
    // Seven levels of folders of at least the threshold, one exactly at it,
    // one a byte short with a big-looking subtree that must go with it.
    Noeud chaine = d("n7", seuil);
    // Each turn wraps the chain in a parent with one byte of its own: n7 is seuil, n6 seuil + 1,
    // and so on up to n1 at seuil + 6.
    for (int i = 6; i >= 1; --i) chaine = d("n" + std::to_string(i), 1, {std::move(chaine)});
    const Noeud arbre = d("C:\\", 0, {std::move(chaine), d("juste", seuil), d("court", 0, {d("x", seuil - 1)})});

    std::map<std::string, std::uint64_t> t0;
    // Depth 0 lists the starting node alone, although n1 and juste reach the threshold.
    lister_tailles(arbre, arbre.nom, 0, seuil, t0);
    EXPECT_EQ(t0, (std::map<std::string, std::uint64_t>{{"C:\\", arbre.octets}}));

    std::map<std::string, std::uint64_t> t;
    lister_tailles(arbre, arbre.nom, 5, seuil, t);
    // n6 and n7 are large enough but lie six and seven levels down, past the limit of 5. juste is
    // in because the threshold itself counts; court, a byte below it, is out.
    const std::map<std::string, std::uint64_t> attendu{
        {"C:\\", arbre.octets},
        {"C:\\juste", seuil},
        {"C:\\n1", seuil + 6},
        {"C:\\n1\\n2", seuil + 5},
        {"C:\\n1\\n2\\n3", seuil + 4},
        {"C:\\n1\\n2\\n3\\n4", seuil + 3},
        {"C:\\n1\\n2\\n3\\n4\\n5", seuil + 2},
    };
    EXPECT_EQ(t, attendu);

    // The starting node is there whatever its size; a path without a
    // trailing backslash gets one between names.
    const Noeud petit = d("x", 0, {d("y", seuil)});
    std::map<std::string, std::uint64_t> tp;
    lister_tailles(petit, "D:\\x", 5, seuil + 1, tp);
    EXPECT_EQ(tp, (std::map<std::string, std::uint64_t>{{"D:\\x", seuil}}));
    // One less on the threshold and y, exactly that size, gets in.
    lister_tailles(petit, "D:\\x", 5, seuil, tp);
    EXPECT_EQ(tp.at("D:\\x\\y"), seuil);
}

TEST(Arbre, RemplacerSousArbreApresMenage) {
    Noeud arbre = d("C:\\", 0,
                    {d("Users", 0, {temp_sous("A", 12 * Gio), d("B", 5 * Gio)}), d("Windows", 8 * Gio)});
    ASSERT_EQ(arbre.enfants[0].nom, "Users");
    ASSERT_EQ(arbre.enfants[0].enfants[0].nom, "A");
    // A full copy, so the sums from before the replacement can still be looked up.
    const Noeud avant = arbre;

    // The fresh walk of Temp: 2 GiB in 3 files and one sub-folder.
    Noeud nouveau = d("C:\\Users\\A\\AppData\\Local\\Temp", 0, {d("reste", 2 * Gio)});
    // Set by hand to 3 so that the change in files (+2) differs from the change in folders (+1)
    // and a mix-up of the two would show.
    nouveau.fichiers = 3;
    EXPECT_TRUE(remplacer_sous_arbre(arbre, "c:\\users\\a\\appdata\\local\\temp", nouveau));

    // Looked up after the replacement, as siblings may have been sorted again and an older pointer
    // could then lead to another node.
    const Noeud* temp = trouver_noeud(arbre, "C:\\Users\\A\\AppData\\Local\\Temp");
    ASSERT_NE(temp, nullptr);
    // The fresh node is named by its full path, like the root of a walk; once in the tree it must
    // bear the old short name, or lookups by path would miss it.
    EXPECT_EQ(temp->nom, "Temp");
    EXPECT_EQ(temp->octets, 2 * Gio);
    EXPECT_EQ(temp->enfants.size(), 1u);
    const auto octets = [&](const char* c) { return trouver_noeud(arbre, c)->octets; };
    const auto octets_avant = [&](const char* c) { return trouver_noeud(avant, c)->octets; };
    for (const char* c : {"C:\\", "C:\\Users", "C:\\Users\\A", "C:\\Users\\A\\AppData", "C:\\Users\\A\\AppData\\Local"})
        EXPECT_EQ(octets(c), octets_avant(c) - 10 * Gio) << c;
    // Files 1 -> 3 and folders 0 -> 1 below Temp, carried to the root.
    EXPECT_EQ(arbre.fichiers, avant.fichiers + 2);
    EXPECT_EQ(arbre.dossiers, avant.dossiers + 1);
    // A (2 GiB + 1) now comes after B (5 GiB); Users (7 GiB) after Windows.
    EXPECT_EQ(arbre.enfants[0].nom, "Windows");
    // Users is now at index 1, so this reads the first child of Users.
    EXPECT_EQ(arbre.enfants[1].enfants[0].nom, "B");
    EXPECT_EQ(octets("C:\\Users\\B"), 5 * Gio);

    // The root itself, and paths not in the tree, change nothing.
    const Noeud apres = arbre;
    for (const char* c : {"C:\\", "C:", "D:\\Users", "C:\\Users\\Z", "C:\\Windows\\x"}) {
        EXPECT_FALSE(remplacer_sous_arbre(arbre, c, d("x", 1))) << c;
        // Compares the whole tree, so a refused call must not have touched a sum or an order on
        // its way.
        EXPECT_EQ(arbre, apres) << c;
    }
}

TEST(Arbre, RemplacerSousArbreRangeLesTaillesEgalesParNom) {
    // B shrinks to the size of its siblings: the three then read by name, as
    // a fresh walk of the same folders would give them.
    Noeud arbre = d("C:\\", 0, {d("c", 10), d("B", 20), d("a", 10)});
    ASSERT_EQ(arbre.enfants[0].nom, "B");
    EXPECT_TRUE(remplacer_sous_arbre(arbre, "C:\\B", d("neuf", 10)));
    std::vector<std::string> noms;
    for (const Noeud& e : arbre.enfants) noms.push_back(e.nom);
    // The order ignores case: by bytes, "B" would come before "a". The replaced node also keeps
    // its name and does not become "neuf".
    EXPECT_EQ(noms, (std::vector<std::string>{"a", "B", "c"}));
}

TEST(Arbre, RemplacerSousArbreBorneAZeroParNoeud) {
    // An ancestor whose stored sums are below the loss stops at 0 while the
    // root above it still gets the whole difference.
    Noeud arbre = d("C:\\", 100, {d("X", 0, {d("Y", 20)})});
    arbre.enfants[0].octets = 5;
    arbre.enfants[0].fichiers = 0;
    // Y goes from 20 to 10, a loss of 10. X holds only 5 and stops at 0, where an unsigned
    // subtraction would wrap to a huge size; the root goes from 120 to 110.
    EXPECT_TRUE(remplacer_sous_arbre(arbre, "C:\\X\\Y", d("neuf", 10)));
    EXPECT_EQ(arbre.enfants[0].octets, 0u);
    // Y had one file and still has one, so there is no difference to carry and the 0 set above
    // stays.
    EXPECT_EQ(arbre.enfants[0].fichiers, 0u);
    EXPECT_EQ(arbre.octets, 110u);
    EXPECT_EQ(arbre.enfants[0].enfants[0].nom, "Y");
    EXPECT_EQ(arbre.enfants[0].enfants[0].octets, 10u);
}

TEST(Arbre, RetirerGrosFichiersDisparus) {
    const std::vector<GrosFichier> liste = {
        {"C:\\Users\\A\\Temp\\parti.iso", 9 * Gio}, {"C:\\Users\\A\\Temp\\reste.iso", 8 * Gio},
        {"C:\\Users\\A\\Temp\\sous\\parti.bin", 7 * Gio}, {"C:\\Users\\A\\TempX\\voisin.iso", 6 * Gio},
        {"C:\\Users\\A\\Video.mkv", 5 * Gio}, {"D:\\Users\\A\\Temp\\autre.iso", 4 * Gio},
    };
    struct Cas {
        const char* dossier;
        std::vector<GrosFichier> trouves;
        std::vector<std::size_t> gardes;  // indices into liste
    };
    // An entry goes if it lies under dossier at any depth and is not in trouves. In the first case
    // parti.iso and sous\parti.bin go, reste.iso stays because it was found again, and TempX stays
    // because it only shares its first letters with Temp.
    const Cas cas[] = {
        // Spelled as the clean-up got it; the re-walk spells it the same way.
        {"c:\\users\\a\\temp", {{"c:\\users\\a\\temp\\reste.iso", 8 * Gio}}, {1, 3, 4, 5}},
        {"C:\\Users\\A\\Temp\\", {}, {3, 4, 5}},
        {"C:\\Users\\A\\Temp\\sous", {}, {0, 1, 3, 4, 5}},
        {"C:\\Users\\A", liste, {0, 1, 2, 3, 4, 5}},
        {"C:\\Ailleurs", {}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Cas& c : cas) {
        std::vector<GrosFichier> l = liste;
        retirer_gros_fichiers_disparus(l, c.dossier, c.trouves);
        std::vector<GrosFichier> attendu;
        // Built from liste itself, so entries that stay must keep their order and their first
        // spelling, even when found again in another case.
        for (std::size_t i : c.gardes) attendu.push_back(liste[i]);
        EXPECT_EQ(l, attendu) << c.dossier;
    }
}

TEST(Arbre, GrosFichiersSous) {
    std::vector<GrosFichier> liste;
    for (int i = 0; i < 40; ++i) {
        // Odd numbers go under Users\A and even ones under Windows, with falling sizes, so the
        // list is already largest first.
        const std::string dossier = i % 2 ? "C:\\Users\\A\\" : "C:\\Windows\\";
        liste.push_back({dossier + "f" + std::to_string(i), (1000 - i) * Mio});
    }
    liste.push_back({"C:\\USERS\\B\\g", 10 * Mio});
    liste.push_back({"C:\\UsersX\\h", 9 * Mio});
    liste.push_back({"C:\\ÉLÉ\\i", 8 * Mio});

    const auto sous = gros_fichiers_sous(liste, "c:\\users\\", 15);
    ASSERT_EQ(sous.size(), 15u);
    // The k-th match is entry 2k + 1, and the limit of 15 ends at index 29. The results point into
    // liste, which must not grow while they are in use.
    for (std::size_t k = 0; k < sous.size(); ++k) EXPECT_EQ(sous[k], &liste[2 * k + 1]);

    // The 20 odd entries and the one under USERS\B make 21. UsersX is left out because the prefix
    // ends in a backslash.
    EXPECT_EQ(gros_fichiers_sous(liste, "c:\\users\\", 100).size(), 21u);
    EXPECT_TRUE(gros_fichiers_sous(liste, "c:\\users\\", 0).empty());
    const auto ele = gros_fichiers_sous(liste, "c:\\élé\\", 15);
    ASSERT_EQ(ele.size(), 1u);
    EXPECT_EQ(ele[0], &liste.back());
    EXPECT_TRUE(gros_fichiers_sous(liste, "d:\\", 15).empty());
}
