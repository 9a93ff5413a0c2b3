#include "donnees/fichiers.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "commun/date.hpp"
#include "commun/environnement.hpp"
#include "commun/fichier.hpp"
#include "commun/utf.hpp"
#include "donnees/reglages.hpp"

namespace tolvex {
namespace {

constexpr std::size_t max_points = 2000;
constexpr std::int64_t ecart_points_s = 21600;

// Largest file each reader accepts, far above any the program writes (40
// readings of tens of thousands of folders, 2000 points, 2000 culprits). A
// history or points file reads straight into its records: about 3 times
// its size in memory with its text as written, up to about 8 for one packed
// with short paths; the other records need many times their size.
constexpr std::uint64_t mio = std::uint64_t{1} << 20;
template <class T>
constexpr std::uint64_t taille_max = 16 * mio;  // settings, points
template <>
constexpr std::uint64_t taille_max<FichierPerso> = 256 * mio;
template <>
constexpr std::uint64_t taille_max<Historique> = 1024 * mio;

// A file that cannot be opened or read (an antivirus or a sync client
// holding it) is tried again over a short moment.
constexpr int essais_lecture = 5;
constexpr auto pause_lecture = std::chrono::milliseconds(100);

constexpr std::size_t copies_gardees = 3;
constexpr std::size_t avis_gardes = 20;
// A temporary file younger than this may belong to a save of another
// instance (capture mode takes no instance lock).
constexpr std::int64_t age_temporaire_abandonne_s = 60;

std::string nom_par_lecteur(std::string_view base, std::string_view lecteur) {
    std::string_view l = lecteur;
    while (!l.empty() && l.back() == ':') l.remove_suffix(1);
    return std::string(base) + "-" + majuscules(l) + ".json";
}

// The temporary name of a file the program saves, in the exact form it
// writes: <name>.tmp of catalogue.json, reglages.json or a per-drive file.
bool est_temporaire_du_programme(std::string_view nom) {
    constexpr std::string_view fin = ".json.tmp";
    if (nom.size() <= fin.size() || nom.substr(nom.size() - fin.size()) != fin) return false;
    const std::string_view fichier = nom.substr(0, nom.size() - 4);
    if (fichier == "catalogue.json" || fichier == "reglages.json") return true;
    for (const std::string_view base : {std::string_view("historique"), std::string_view("points")}) {
        if (fichier.size() <= base.size() + 1 + 5 || fichier.substr(0, base.size() + 1) != std::string(base) + "-")
            continue;
        const std::string_view lecteur = fichier.substr(base.size() + 1, fichier.size() - base.size() - 1 - 5);
        // Only what nom_par_lecteur makes of some drive text.
        return nom_simple(lecteur) && nom_par_lecteur(base, lecteur) == fichier;
    }
    return false;
}

// How a data file read at its last load or save in this process.
struct EtatFichier {
    enum class Genre : std::uint8_t { absent, valide, invalide, illisible };
    Genre genre = Genre::absent;
    std::string erreur;  // illisible: the system's message
};

// Keyed by the path in upper case: Windows ignores case.
struct Registre {
    std::mutex verrou;
    std::map<std::string, EtatFichier> etats;
    std::set<std::string> temporaires_en_cours;
    std::vector<AvisDonnees> avis;
};

Registre& registre() {
    static Registre r;
    return r;
}

std::string cle(std::string_view chemin) { return majuscules(chemin); }

void noter_etat(std::string_view chemin, EtatFichier etat) {
    Registre& r = registre();
    std::lock_guard v(r.verrou);
    r.etats.insert_or_assign(cle(chemin), std::move(etat));
}

std::optional<EtatFichier> etat_note(std::string_view chemin) {
    Registre& r = registre();
    std::lock_guard v(r.verrou);
    const auto it = r.etats.find(cle(chemin));
    if (it == r.etats.end()) return std::nullopt;
    return it->second;
}

LectureFichier lire_avec_essais(std::string_view chemin, std::uint64_t max, int essais = essais_lecture) {
    LectureFichier l = lire_fichier(chemin, max);
    for (int i = 1; i < essais && l.issue == LectureFichier::Issue::echec; ++i) {
        std::this_thread::sleep_for(pause_lecture);
        l = lire_fichier(chemin, max);
    }
    return l;
}

// Reads and parses the file, and notes how it went.
template <class T>
std::optional<T> lire_et_noter(std::string_view chemin, EtatFichier* issue = nullptr, int essais = essais_lecture) {
    const LectureFichier l = lire_avec_essais(chemin, taille_max<T>, essais);
    EtatFichier etat;
    std::optional<T> valeur;
    switch (l.issue) {
        case LectureFichier::Issue::absent: etat.genre = EtatFichier::Genre::absent; break;
        case LectureFichier::Issue::echec:
            etat.genre = EtatFichier::Genre::illisible;
            etat.erreur = l.erreur;
            break;
        case LectureFichier::Issue::trop_grand: etat.genre = EtatFichier::Genre::invalide; break;
        case LectureFichier::Issue::lu:
            etat.genre = EtatFichier::Genre::invalide;
            if (!est_utf8_valide(l.contenu)) break;
            try {
                auto lu = lire_json<T>(l.contenu);
                if (!lu) break;
                valeur = std::move(lu).valeur();
                etat.genre = EtatFichier::Genre::valide;
            } catch (const std::bad_alloc&) {
                // Too large for the memory left: as damaged as a file past the bound.
            } catch (const std::length_error&) {
            }
            break;
    }
    if (issue) *issue = etat;
    noter_etat(chemin, std::move(etat));
    return valeur;
}

std::string horodatage(const DateLocale& date) {
    const std::tm t = vers_tm(date);
    char texte[32];
    std::strftime(texte, sizeof texte, "%Y%m%d-%H%M%S", &t);
    return texte;
}

// The copies of a file: <name>.illisible-YYYYMMDD-HHMMSS, then "-2", "-3"
// ... for further copies made in the same second.
struct Copies {
    std::string prefixe;  // <name>.illisible-
    // Every name that a new copy must not take (any case: Windows ignores it).
    std::vector<std::string> pris;
    // The names in the exact form this program writes, oldest first.
    std::vector<std::string> noms;

    Copies(const std::string& dossier, std::string_view nom) : prefixe(std::string(nom) + ".illisible-") {
        for (std::string& n : noms_du_dossier(dossier)) {
            if (n.size() <= prefixe.size() || !comparer_sans_casse(std::string_view(n).substr(0, prefixe.size()), prefixe))
                continue;
            if (rang(n)) noms.push_back(n);
            pris.push_back(std::move(n));
        }
        // By when each was made: the name's date may come from a clock that
        // was wrong, or from whoever wrote the name. A file takes its time
        // with it when it is renamed into a copy, and each was last written
        // after the copy before it was made.
        std::vector<std::pair<std::int64_t, std::string>> dates;
        for (std::string& n : noms) dates.emplace_back(empreinte_fichier(joindre_chemin(dossier, n)).modification, std::move(n));
        std::sort(dates.begin(), dates.end(), [&](const auto& a, const auto& b) {
            return std::pair(a.first, *rang(a.second)) < std::pair(b.first, *rang(b.second));
        });
        noms.clear();
        for (auto& [date, n] : dates) noms.push_back(std::move(n));
    }

    // The date text and the number (the first copy of a second counts as
    // 1) of a name in the exact form this program writes; none otherwise.
    std::optional<std::pair<std::string, std::uint64_t>> rang(std::string_view n) const {
        const auto chiffres = [](std::string_view t) {
            return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (n.substr(0, prefixe.size()) != prefixe) return std::nullopt;
        const std::string_view date = n.substr(prefixe.size(), 15);
        if (date.size() != 15 || !chiffres(date.substr(0, 8)) || date[8] != '-' || !chiffres(date.substr(9)))
            return std::nullopt;
        const std::string_view reste = n.substr(prefixe.size() + 15);
        if (reste.empty()) return std::pair(std::string(date), std::uint64_t{1});
        const std::string_view numero = reste.substr(1);
        // "-2" onwards, written without leading zeros.
        if (reste[0] != '-' || !chiffres(numero) || numero[0] == '0' || numero.size() > 18) return std::nullopt;
        const std::uint64_t v = std::stoull(std::string(numero));
        if (v < 2) return std::nullopt;
        return std::pair(std::string(date), v);
    }

    // A name after every copy of that second already there, and taken by
    // no other file.
    std::string nouveau(const std::string& date) const {
        const std::string base = prefixe + date;
        std::uint64_t dernier = 0;
        for (const std::string& n : noms)
            if (const auto r = rang(n); r && r->first == date) dernier = std::max(dernier, r->second);
        for (;;) {
            const std::string n = dernier == 0 ? base : base + "-" + std::to_string(dernier + 1);
            if (std::none_of(pris.begin(), pris.end(), [&](const std::string& p) { return comparer_sans_casse(p, n); }))
                return n;
            ++dernier;
        }
    }
};

// The copies beyond the newest few go; the one just made is never one of
// them, whatever the times of the others.
void elaguer_copies(const std::string& dossier, std::string_view nom, const std::string& faite) {
    Copies copies(dossier, nom);
    std::erase(copies.noms, faite);
    const std::size_t autres_gardees = copies_gardees - 1;
    for (std::size_t i = 0; i + autres_gardees < copies.noms.size(); ++i)
        (void)supprimer_fichier(joindre_chemin(dossier, copies.noms[i]));
}

// Marks a temporary file as being written, so that the start's clean-up
// leaves it alone.
class TemporaireEnCours {
public:
    explicit TemporaireEnCours(std::string chemin) : cle_(cle(chemin)) {
        Registre& r = registre();
        std::lock_guard v(r.verrou);
        r.temporaires_en_cours.insert(cle_);
    }
    ~TemporaireEnCours() {
        Registre& r = registre();
        std::lock_guard v(r.verrou);
        r.temporaires_en_cours.erase(cle_);
    }
    TemporaireEnCours(const TemporaireEnCours&) = delete;
    TemporaireEnCours& operator=(const TemporaireEnCours&) = delete;

private:
    std::string cle_;
};

}  // namespace

std::string trouver_dossier_donnees() {
    const auto appdata = lire_variable("APPDATA");
    const std::string dossier = joindre_chemin(appdata ? *appdata : std::string("."), "Tolvex");
    creer_dossiers(dossier);
    return dossier;
}

template <class T>
Resultat<void> enregistrer_json(std::string_view nom, const T& valeur) {
    // A drive's file name carries the drive text of reglages.json, which
    // any process of the user may write: a '..' in it would lead out of
    // the data folder.
    if (!nom_simple(nom)) return Erreur{texte_nom_refuse()};
    auto texte = serialiser_json(valeur);
    if (!texte) return Erreur{texte.erreur()};
    const std::string dossier = trouver_dossier_donnees();
    const std::string cible = joindre_chemin(dossier, nom);
    const std::string temporaire = cible + ".tmp";

    // What the file held when this process last read it; a file never read
    // here is read now.
    std::optional<EtatFichier> etat = etat_note(cible);
    if (!etat) {
        (void)lire_et_noter<T>(cible);
        etat = etat_note(cible);
    }
    // The values being saved were made without the content it could not read.
    if (etat->genre == EtatFichier::Genre::illisible) return Erreur{etat->erreur};

    TemporaireEnCours en_cours(temporaire);
    if (auto r = ecrire_fichier(temporaire, texte.valeur()); !r) {
        (void)supprimer_fichier(temporaire);
        return Erreur{r.erreur()};
    }

    std::optional<std::string> nom_copie;
    std::optional<std::string> copie;
    if (etat->genre == EtatFichier::Genre::invalide && existe(cible)) {
        nom_copie = Copies(dossier, nom).nouveau(horodatage(maintenant()));
        copie = joindre_chemin(dossier, *nom_copie);
        if (auto r = renommer_remplacer(cible, *copie); !r) {
            (void)supprimer_fichier(temporaire);
            return Erreur{r.erreur()};
        }
    }
    if (auto r = renommer_remplacer(temporaire, cible); !r) {
        // The damaged file goes back to its place rather than leave none.
        if (copie) (void)renommer_remplacer(*copie, cible);
        (void)supprimer_fichier(temporaire);
        return Erreur{r.erreur()};
    }
    noter_etat(cible, EtatFichier{EtatFichier::Genre::valide, {}});
    if (copie) {
        elaguer_copies(dossier, nom, *nom_copie);
        signaler_avis({AvisDonnees::Genre::copie_illisible, std::string(nom), *copie});
    }
    return {};
}

template <class T>
T charger_json(std::string_view chemin, T defaut) {
    std::optional<T> lu = lire_et_noter<T>(chemin);
    return lu ? std::move(*lu) : std::move(defaut);
}

template <class T>
ChargementJson<T> charger_json_detaille(std::string_view chemin, T defaut, bool essais) {
    EtatFichier etat;
    std::optional<T> lu = lire_et_noter<T>(chemin, &etat, essais ? essais_lecture : 1);
    ChargementJson<T> c{lu ? std::move(*lu) : std::move(defaut), std::nullopt};
    if (etat.genre == EtatFichier::Genre::illisible) c.illisible = std::move(etat.erreur);
    return c;
}

#define TOLVEX_FICHIER(T)                                                      \
    template Resultat<void> enregistrer_json<T>(std::string_view, const T&); \
    template T charger_json<T>(std::string_view, T);                           \
    template ChargementJson<T> charger_json_detaille<T>(std::string_view, T, bool);
TOLVEX_FICHIER(FichierPerso)
TOLVEX_FICHIER(Reglages)
TOLVEX_FICHIER(Historique)
TOLVEX_FICHIER(Points)
#undef TOLVEX_FICHIER

void retirer_temporaires_abandonnes() {
    const std::string dossier = trouver_dossier_donnees();
    // Never through a link: the folder it leads to is not the program's.
    const auto tenu = DossierTenu::ouvrir(dossier);
    if (!tenu) return;
    for (const std::string& nom : tenu->noms()) {
        if (!est_temporaire_du_programme(nom)) continue;
        const auto age = tenu->secondes_depuis_ecriture(nom);
        if (!age || *age < age_temporaire_abandonne_s) continue;
        Registre& r = registre();
        // Held across the removal so that no save of this process starts
        // writing the file meanwhile.
        std::lock_guard v(r.verrou);
        if (r.temporaires_en_cours.contains(cle(joindre_chemin(dossier, nom)))) continue;
        (void)tenu->supprimer(nom);
    }
}

void signaler_avis(AvisDonnees avis) {
    Registre& r = registre();
    std::lock_guard v(r.verrou);
    if (r.avis.size() >= avis_gardes) r.avis.erase(r.avis.begin());
    r.avis.push_back(std::move(avis));
}

std::vector<AvisDonnees> prendre_avis() {
    Registre& r = registre();
    std::lock_guard v(r.verrou);
    return std::exchange(r.avis, {});
}

std::mutex& verrou_donnees() {
    static std::mutex verrou;
    return verrou;
}

std::string nom_fichier_lecteur(std::string_view base, std::string_view lecteur) {
    const std::string par_lecteur = nom_par_lecteur(base, lecteur);
    if (lecteur.size() == 2 && egal_ascii_sans_casse(lecteur, "C:")) {
        const std::string dossier = trouver_dossier_donnees();
        const std::string ancien = std::string(base) + ".json";
        if (!existe(joindre_chemin(dossier, par_lecteur)) && existe(joindre_chemin(dossier, ancien))) return ancien;
    }
    return par_lecteur;
}

std::vector<Releve> charger_historique(std::string_view lecteur) {
    const std::string chemin = joindre_chemin(trouver_dossier_donnees(), nom_fichier_lecteur("historique", lecteur));
    return charger_json(chemin, Historique{}).releves;
}

std::vector<Point> charger_points(std::string_view lecteur) {
    const std::string chemin = joindre_chemin(trouver_dossier_donnees(), nom_fichier_lecteur("points", lecteur));
    return charger_json(chemin, Points{}).points;
}

Resultat<void> ajouter_releve(std::string_view lecteur, const Releve& releve) {
    std::lock_guard verrou(verrou_donnees());
    Historique h{charger_historique(lecteur)};
    h.releves.push_back(releve);
    if (h.releves.size() > max_releves) h.releves.erase(h.releves.begin(), h.releves.end() - max_releves);
    return enregistrer_json(nom_par_lecteur("historique", lecteur), h);
}

Resultat<void> ajouter_point(std::string_view lecteur, std::uint64_t libre, const DateLocale& instant) {
    std::lock_guard verrou(verrou_donnees());
    Points p{charger_points(lecteur)};
    if (!p.points.empty()) {
        if (const auto derniere = lire_rfc3339(p.points.back().first)) {
            // Also blocks while the last point lies in the future.
            if (secondes_entre(*derniere, instant) < ecart_points_s) return {};
        }
    }
    p.points.emplace_back(ecrire_rfc3339(instant), libre);
    if (p.points.size() > max_points) p.points.erase(p.points.begin(), p.points.end() - max_points);
    return enregistrer_json(nom_par_lecteur("points", lecteur), p);
}

Resultat<void> ajouter_point(std::string_view lecteur, std::uint64_t libre) {
    return ajouter_point(lecteur, libre, maintenant());
}

}  // namespace tolvex
