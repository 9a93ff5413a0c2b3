#include "menage/actions.hpp"

#include <charconv>
#include <type_traits>
#include <unordered_set>

#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "commun/utf.hpp"
#include "menage/executeurs.hpp"
#include "menage/plateforme.hpp"
#include "scan/arbre.hpp"
#include "systeme/drapeaux.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {
namespace {

constexpr std::int64_t unites_par_jour = 86'400LL * 10'000'000LL;

const char* texte(bool en_anglais, const char* fr, const char* en) { return en_anglais ? en : fr; }

struct Filtres {
    std::string_view motif;
    bool filtre_age;
    std::int64_t limite;
    std::uint64_t taille_min;
    bool retirer_vides;
    std::unordered_set<std::string> exclus;  // lower-cased
};

// A folder the walk is in: its listing, and where it stands in it.
struct Niveau {
    const DossierMenage* depart = nullptr;  // the starting folder, borrowed
    DossierMenage sous;                      // a sub-folder, held open
    NatifMenage nom;                         // its name in its parent
    std::vector<EntreeMenage> entrees;
    std::size_t suivant = 0;
    // The lengths of the paths before its name was added.
    std::size_t longueur = 0, longueur_min = 0;

    const DossierMenage& dossier() const { return depart ? *depart : sous; }
};

// Depth first, on a stack of its own rather than the thread's, whose size
// is fixed: anyone can plant a tree deep enough in a Temp folder. chemin is
// the path of the folder at the top, one text for the whole walk: each
// level adds its name and takes it off again, so that memory grows with the
// depth and not with its square. chemin_min is the same lower-cased, kept
// only when there are exclusions to compare.
void parcourir(const DossierMenage& depart, std::string& chemin, std::string& chemin_min, const Filtres& f,
               ResultatAction& r) {
    std::vector<Niveau> pile;
    // A folder that cannot be listed is a failure, and is left with nothing
    // to walk.
    auto lister = [&](Niveau& n) {
        if (auto entrees = lister_entrees(n.dossier()))
            n.entrees = std::move(*entrees);
        else
            ++r.echecs;
    };
    pile.emplace_back();
    pile.back().depart = &depart;
    lister(pile.back());
    while (!pile.empty()) {
        if (pile.back().suivant == pile.back().entrees.size()) {
            Niveau fini = std::move(pile.back());
            pile.pop_back();
            // The starting folder stays; an emptied sub-folder goes, and
            // one with something left inside harmlessly fails to.
            if (!pile.empty() && f.retirer_vides) (void)retirer_sous_dossier(pile.back().dossier(), fini.nom, fini.sous);
            chemin.resize(fini.longueur);
            chemin_min.resize(fini.longueur_min);
            continue;
        }
        const Niveau& n = pile.back();
        const EntreeMenage& e = n.entrees[pile.back().suivant++];
        if (!e.lu) {
            ++r.echecs;
            continue;
        }
        const AttributsFichier& a = e.attributs;
        // Links, junctions, mount points: neither entered nor deleted.
        if (a.reparse()) continue;
        const std::string nom_texte = nom_en_texte(e.nom);
        // The path of the entry, for the exclusions and the test hook only.
        const std::size_t longueur = chemin.size(), longueur_min = chemin_min.size();
        const bool barre = !chemin.empty() && chemin.back() != '\\';
        if (barre) chemin += '\\';
        chemin += nom_texte;
        if (!f.exclus.empty()) {
            if (barre) chemin_min += '\\';
            chemin_min += minuscules(nom_texte);
        }
        const bool exclu = !f.exclus.empty() && f.exclus.count(chemin_min);
        if (a.dossier() && !exclu) {
            if (crochet_avant_entree) crochet_avant_entree(chemin);
            // Opened through its parent and checked on its own handle: what
            // the listing saw may have been swapped since.
            Niveau sous;
            const SortEntree ouverture = ouvrir_sous_dossier(n.dossier(), e, f.retirer_vides, sous.sous);
            if (ouverture == SortEntree::echec) ++r.echecs;
            if (ouverture == SortEntree::faite) {
                sous.nom = e.nom;
                sous.longueur = longueur;
                sous.longueur_min = longueur_min;
                lister(sous);
                pile.push_back(std::move(sous));
                continue;
            }
        }
        chemin.resize(longueur);
        chemin_min.resize(longueur_min);
        // A file of another culprit is listed to the user as left alone, so
        // it is, whatever the filters say.
        if (a.dossier() || exclu) continue;
        if (!comparer_motif(f.motif, nom_texte)) continue;
        if (a.taille < f.taille_min) continue;
        if (f.filtre_age && a.ecriture > f.limite) continue;
        switch (effacer_dans(n.dossier(), e)) {
            case SortEntree::faite:
                ++r.fichiers;
                r.octets += a.taille;
                break;
            case SortEntree::echec:
                ++r.echecs;
                break;
            case SortEntree::laissee:
                break;
        }
    }
}

// The walk from its start folder.
void parcourir_depuis(const DossierMenage& depart, std::string_view chemin, const Filtres& f, ResultatAction& r) {
    std::string c(chemin);
    std::string c_min = f.exclus.empty() ? std::string() : minuscules(chemin);
    parcourir(depart, c, c_min, f, r);
}

Filtres filtres(std::string_view motif, bool filtre_age, std::int64_t limite, std::uint64_t taille_min,
                bool retirer_vides, const std::vector<std::string>& exclus) {
    Filtres f{motif, filtre_age, limite, taille_min, retirer_vides, {}};
    for (const auto& e : exclus) f.exclus.insert(minuscules(e));
    return f;
}

// A motif that every name matches.
bool motif_universel(std::string_view motif) {
    return motif == "*.*" || (!motif.empty() && motif.find_first_not_of('*') == std::string_view::npos);
}

// The folder holding chemin, or nothing for a root or a bare name.
std::optional<std::string> parent_de(std::string_view chemin) {
    std::string_view s = chemin;
    while (s.size() > 1 && s.back() == '\\') s.remove_suffix(1);
    const std::size_t barre = s.rfind('\\');
    if (barre == std::string_view::npos || barre + 1 == s.size()) return std::nullopt;
    std::string_view p = s.substr(0, barre);
    // The parent of C:\x is the root C:\, spelled with its backslash.
    if (p.size() == 2 && p[1] == ':') return std::string(p) + "\\";
    if (p.empty()) return std::nullopt;
    return std::string(p);
}

Resultat<ResultatAction> depuis_execution(ResultatExecution e) {
    if (!e.succes) return Erreur{std::move(e.texte)};
    ResultatAction r;
    r.sortie = std::move(e.texte);
    return r;
}

std::string valeur_protegee(std::string_view nom, std::string_view suffixe = {}) {
    // Found as the catalogue's paths find it.
    const auto v = lire_variable_sans_casse(nom);
    std::string s = v ? *v : std::string();
    while (!s.empty() && s.back() == '\\') s.pop_back();
    // An unset variable never matches, with or without its suffix.
    if (s.empty()) return {};
    return s + std::string(suffixe);
}

std::string refus_lien(std::string_view chemin, std::string_view lien, bool en_anglais) {
    return en_anglais ? "refused: " + std::string(chemin) + " goes through a link that no administrator made (" +
                            std::string(lien) + ")"
                      : "refusé : " + std::string(chemin) + " passe par un lien que l'administrateur n'a pas créé (" +
                            std::string(lien) + ")";
}

// The reason a full wipe of chemin is refused, judged on the path given,
// normalised, and on the folder ouvert really is.
std::optional<std::string> raison_protegee(std::string_view chemin, const DossierMenage* ouvert, bool en_anglais);

Resultat<ResultatAction> supprimer(const Supprimer& s, std::string_view chemin, const std::vector<std::string>& exclus,
                                   bool en_anglais) {
    const bool filtre_age = s.jours != 0;
    const std::int64_t limite = filtre_age ? limite_age(heure_fichier_actuelle(), s.jours) : 0;
    const std::uint64_t taille_min = taille_min_octets(s.taille_min_mo);

    DepartMenage depart = ouvrir_chemin_depart(chemin);
    switch (depart.sorte) {
        case DepartMenage::Sorte::lien_refuse:
            return Erreur{refus_lien(chemin, depart.texte, en_anglais)};
        case DepartMenage::Sorte::introuvable:
            return Erreur{texte(en_anglais, "chemin introuvable", "path not found")};
        case DepartMenage::Sorte::fichier: {
            // One file: the filters do not apply to it.
            if (auto e = effacer_fichier_depart(depart); !e) return Erreur{e.erreur()};
            ResultatAction r;
            r.fichiers = 1;
            r.octets = depart.entree.attributs.taille;
            return r;
        }
        case DepartMenage::Sorte::dossier:
            break;
    }

    // The folder walked is the one judged: opened once, checked, walked.
    const bool ouvert = depart.dossier.ouvert();
    const bool effacement_complet = motif_universel(s.motif) && s.jours == 0 && s.taille_min_mo == 0;
    if (effacement_complet) {
        if (auto raison = raison_protegee(chemin, ouvert ? &depart.dossier : nullptr, en_anglais))
            return Erreur{texte(en_anglais, "refusé : ", "refused: ") + *raison};
    }
    ResultatAction r;
    if (!ouvert) {
        ++r.echecs;
        return r;
    }
    parcourir_depuis(depart.dossier, chemin, filtres(s.motif, filtre_age, limite, taille_min, effacement_complet, exclus),
                     r);
    return r;
}

// The protected folders, normalised, each also as the folder it really is
// when it exists: those the environment names, which anyone who starts the
// program can change, and beside them those the system gives.
std::vector<std::string> liste_protegee() {
    std::vector<std::string> valeurs = {
        valeur_protegee("WINDIR"),
        valeur_protegee("WINDIR", "\\system32"),
        valeur_protegee("ProgramFiles"),
        valeur_protegee("ProgramFiles(x86)"),
        valeur_protegee("ProgramData"),
        valeur_protegee("USERPROFILE"),
        valeur_protegee("APPDATA"),
        valeur_protegee("LOCALAPPDATA"),
        valeur_protegee("USERPROFILE", "\\documents"),
        valeur_protegee("USERPROFILE", "\\desktop"),
        "c:\\users",
    };
    for (auto& d : dossiers_du_systeme()) valeurs.push_back(std::move(d));
    std::vector<std::string> liste;
    for (const auto& v : valeurs) {
        if (v.empty()) continue;
        liste.push_back(normaliser(v));
        if (auto d = ouvrir_depart(vers_natif_menage(v)))
            if (auto reel = chemin_reel(d.valeur())) liste.push_back(normaliser(*reel));
    }
    return liste;
}

std::optional<std::string> raison_protegee(std::string_view chemin, const DossierMenage* ouvert, bool en_anglais) {
    std::vector<std::string> formes = {normaliser(noms_longs(chemin))};
    if (ouvert)
        if (auto reel = chemin_reel(*ouvert)) formes.push_back(normaliser(*reel));
    for (const auto& p : formes)
        if (p.size() <= 2)
            return std::string(texte(en_anglais, "racine d'un lecteur", "drive root"));
    const auto liste = liste_protegee();
    for (const auto& p : formes)
        for (const auto& protege : liste)
            if (!protege.empty() && protege == p)
                return texte(en_anglais, "dossier protégé (", "protected folder (") + std::string(chemin) + ")";
    return std::nullopt;
}

}  // namespace

std::string normaliser(std::string_view brut) {
    // Lower-cased first: a letter that lower-cases to ASCII (the Kelvin
    // sign) must not make a drive or a prefix only on a second pass.
    std::string s = minuscules(brut);
    for (char& c : s)
        if (c == '/') c = '\\';
    std::string_view reste = s;
    auto prefixe = [&](std::string_view p) {
        if (!reste.starts_with(p)) return false;
        reste.remove_prefix(p.size());
        return true;
    };
    auto premier_nom = [&] {
        const std::size_t barre = reste.find('\\');
        const std::string_view nom = reste.substr(0, barre);
        reste.remove_prefix(barre == std::string_view::npos ? reste.size() : barre + 1);
        return nom;
    };
    auto lecteur = [&] { return reste.size() >= 2 && reste[1] == ':' && reste[0] != '\\'; };
    bool partage = false;
    std::string racine;
    if (prefixe("\\\\?\\unc\\") || prefixe("\\??\\unc\\") || prefixe("\\\\.\\unc\\")) {
        partage = true;
    } else if (prefixe("\\\\?\\") || prefixe("\\\\.\\") || prefixe("\\??\\")) {
        // A device or a volume named by itself, no drive: its name is the
        // root, and the prefix stays so that it reads the same again.
        if (!lecteur()) racine = "\\\\?\\" + std::string(premier_nom());
    } else if (prefixe("\\\\")) {
        partage = true;
    }
    if (partage) {
        // The server and the share are the root, which ".." does not leave.
        const std::string_view serveur = premier_nom();
        const std::string_view nom_partage = premier_nom();
        // A server "." or "?" spelled plainly would read as a prefix.
        racine = serveur == "." || serveur == "?" ? "\\\\?\\unc\\" : "\\\\";
        racine += serveur;
        if (!nom_partage.empty()) (racine += '\\') += nom_partage;
    } else if (racine.empty() && lecteur()) {
        racine = std::string(reste.substr(0, 2));
        reste.remove_prefix(2);
    } else if (racine.empty() && reste.starts_with('\\')) {
        racine = "\\";
    }
    std::vector<std::string_view> noms;
    while (!reste.empty()) {
        std::string_view nom = premier_nom();
        if (nom == "..") {
            if (!noms.empty()) noms.pop_back();
            continue;
        }
        while (!nom.empty() && (nom.back() == '.' || nom.back() == ' ')) nom.remove_suffix(1);
        if (!nom.empty()) noms.push_back(nom);
    }
    // Forms that would read as something else: a relative name holding a
    // drive's colon, a rooted path beginning as the "\??\" prefix. A "."
    // in front keeps them what they are.
    if (racine.empty() && !noms.empty() && noms.front().size() >= 2 && noms.front()[1] == ':') racine = ".";
    if (racine == "\\" && !noms.empty() && noms.front() == "??") racine = "\\.";
    std::string p = racine;
    for (const std::string_view nom : noms) {
        if (!p.empty() && p != "\\") p += '\\';
        p += nom;
    }
    return p;
}

std::int64_t limite_age(std::int64_t maintenant, std::uint32_t jours) {
    // jours up to 2^32 - 1 days does not fit in 64 bits of file time: compare
    // before multiplying.
    if (maintenant < 0 || jours > maintenant / unites_par_jour) return -1;
    const std::int64_t ecart = static_cast<std::int64_t>(jours) * unites_par_jour;
    return maintenant - ecart;
}

std::uint64_t taille_min_octets(std::uint64_t taille_min_mo) {
    constexpr std::uint64_t max_mo = UINT64_MAX >> 20;
    return taille_min_mo > max_mo ? UINT64_MAX : taille_min_mo << 20;
}

void supprimer_filtre(std::string_view dossier, std::string_view motif, bool filtre_age, std::int64_t limite,
                      std::uint64_t taille_min, bool retirer_vides, const std::vector<std::string>& exclus,
                      ResultatAction& resultat) {
    // The starting folder itself is never removed.
    const DepartMenage depart = ouvrir_chemin_depart(dossier);
    if (depart.sorte != DepartMenage::Sorte::dossier || !depart.dossier.ouvert()) {
        ++resultat.echecs;
        return;
    }
    parcourir_depuis(depart.dossier, dossier, filtres(motif, filtre_age, limite, taille_min, retirer_vides, exclus),
                     resultat);
}

Resultat<void> supprimer_fichier(std::string_view chemin, std::uint32_t) {
    // The read-only case is the platform's, which never leaves the
    // attributes changed on a file that stays.
    const DepartMenage depart = ouvrir_chemin_depart(chemin);
    if (depart.sorte == DepartMenage::Sorte::lien_refuse)
        return Erreur{refus_lien(chemin, depart.texte, anglais.load())};
    if (depart.sorte == DepartMenage::Sorte::introuvable) return Erreur{depart.texte};
    return effacer_fichier_depart(depart);
}

std::optional<std::string> refuser_dossier_protege(std::string_view chemin) {
    return refuser_dossier_protege(chemin, anglais.load());
}

std::optional<std::string> refuser_dossier_protege(std::string_view chemin, bool en_anglais) {
    const auto ouvert = ouvrir_depart(vers_natif_menage(chemin));
    return raison_protegee(chemin, ouvert ? &ouvert.valeur() : nullptr, en_anglais);
}

std::function<void(const std::string&)> crochet_avant_entree;

std::vector<std::string> remplacer_chemin(const std::vector<std::string>& args, std::string_view chemin) {
    static constexpr std::string_view jeton = "{chemin}";
    std::vector<std::string> sortie;
    sortie.reserve(args.size());
    for (const auto& a : args) {
        std::string s;
        std::size_t debut = 0;
        for (std::size_t pos; (pos = a.find(jeton, debut)) != std::string::npos; debut = pos + jeton.size()) {
            s.append(a, debut, pos - debut);
            s += chemin;
        }
        s.append(a, debut);
        sortie.push_back(std::move(s));
    }
    return sortie;
}

std::string echapper_apostrophes(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size() + 2);
    for (std::size_t pos = 0; pos < texte.size();) {
        const std::size_t debut = pos;
        const char32_t c = decoder_utf8(texte, pos);
        const std::string_view brut = texte.substr(debut, pos - debut);
        // PowerShell ends a single-quoted literal on any of these.
        if (c == U'\'' || c == U'\u2018' || c == U'\u2019' || c == U'\u201A' || c == U'\u201B') sortie += brut;
        sortie += brut;
    }
    return sortie;
}

std::string racine_corbeille(std::string_view chemin) {
    // Shorter paths give what they have.
    std::size_t pos = 0;
    for (int i = 0; i < 2 && pos < chemin.size(); ++i) (void)decoder_utf8(chemin, pos);
    return std::string(chemin.substr(0, pos)) + "\\";
}

std::string commande_script(std::string_view chemin, std::string_view script) {
    return "$ErrorActionPreference='Continue'; $Chemin='" + echapper_apostrophes(chemin) + "'; " + std::string(script);
}

Resultat<ResultatAction> issue_corbeille(std::uint32_t hresult, bool en_anglais) {
    // E_UNEXPECTED comes back when the bin is already empty.
    if (hresult == 0 || hresult == 0x8000FFFF) return ResultatAction{};
    char hex[16];
    const auto fin = std::to_chars(hex, hex + sizeof hex, hresult, 16).ptr;
    return Erreur{texte(en_anglais, "échec de la Corbeille (code 0x", "Recycle Bin failed (code 0x") +
                  std::string(hex, fin) + ")"};
}

Resultat<ResultatAction> appliquer_action(const Action& action, std::string_view chemin,
                                          const std::vector<std::string>& exclus) {
    const bool en_anglais = anglais.load();
    return std::visit(
        [&](const auto& a) -> Resultat<ResultatAction> {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, Aucune>) {
                return Erreur{texte(en_anglais, "aucune action définie", "no action defined")};
            } else if constexpr (std::is_same_v<T, Supprimer>) {
                return supprimer(a, chemin, exclus, en_anglais);
            } else if constexpr (std::is_same_v<T, Corbeille>) {
                return issue_corbeille(vider_corbeille(racine_corbeille(chemin)), en_anglais);
            } else if constexpr (std::is_same_v<T, Dism>) {
                return depuis_execution(
                    executer_programme("dism.exe", {"/Online", "/Cleanup-Image", "/StartComponentCleanup"}));
            } else if constexpr (std::is_same_v<T, CargoClean>) {
                const auto parent = parent_de(chemin);
                if (!parent) return Erreur{texte(en_anglais, "dossier parent introuvable", "parent folder not found")};
                const std::string manifeste = joindre_chemin(*parent, "Cargo.toml");
                // Opened as a start is, so that cargo, which deletes what
                // the manifest's folder names, is not steered by a planted
                // link.
                const DepartMenage m = ouvrir_chemin_depart(manifeste);
                if (m.sorte == DepartMenage::Sorte::lien_refuse)
                    return Erreur{refus_lien(manifeste, m.texte, en_anglais)};
                // The same text in both languages.
                if (m.sorte != DepartMenage::Sorte::fichier) return Erreur{"pas de Cargo.toml dans " + *parent};
                return depuis_execution(
                    executer_programme("cargo", {"clean", "--manifest-path", chemin_pour_programme(manifeste)}));
            } else if constexpr (std::is_same_v<T, CacheLivraison>) {
                return depuis_execution(executer_powershell("Delete-DeliveryOptimizationCache -Force"));
            } else if constexpr (std::is_same_v<T, Programme>) {
                return depuis_execution(
                    executer_programme(a.exe, remplacer_chemin(a.args, chemin_pour_programme(chemin))));
            } else {
                static_assert(std::is_same_v<T, Powershell>);
                return depuis_execution(executer_powershell(commande_script(chemin, a.script)));
            }
        },
        action);
}

}  // namespace tolvex
