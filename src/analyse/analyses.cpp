#include "analyse/analyses.hpp"

#include <algorithm>
#include <thread>

#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "commun/date.hpp"
#include "donnees/enregistrements.hpp"
#include "donnees/fichiers.hpp"
#include "scan/arbre.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {
namespace {

constexpr unsigned profondeur_releve = 5;
constexpr std::uint64_t taille_min_releve = 1ull << 28;  // 256 MiB

struct Contexte {
    std::once_flag une_fois;
    std::function<void()> rafraichir;
    std::atomic<bool> publie{false};
};

// Never destroyed: a worker still running at exit keeps using it.
Contexte& contexte_fenetre() {
    static Contexte& c = *new Contexte;
    return c;
}

}  // namespace

std::atomic<bool> enregistrer_releves{true};

EtatAnalyses& etat_analyses() {
    // Never destroyed: the worker is not waited for when the program ends.
    static EtatAnalyses& etat = *new EtatAnalyses;
    return etat;
}

const Analyse* analyse_du_lecteur(const EtatAnalyses& etat, std::string_view lecteur) {
    // Queued drives are upper-cased, and so are the keys.
    const auto it = etat.resultats.find(majuscules(lecteur));
    return it == etat.resultats.end() ? nullptr : &it->second;
}

void publier_contexte_fenetre(std::function<void()> rafraichir) {
    Contexte& c = contexte_fenetre();
    std::call_once(c.une_fois, [&] {
        c.rafraichir = std::move(rafraichir);
        c.publie.store(true, std::memory_order_release);
    });
}

void demander_rafraichissement() {
    Contexte& c = contexte_fenetre();
    if (c.publie.load(std::memory_order_acquire) && c.rafraichir) c.rafraichir();
}

EmpreinteHistorique empreinte_historique(std::string_view lecteur) {
    std::string chemin = joindre_chemin(trouver_dossier_donnees(), nom_fichier_lecteur("historique", lecteur));
    const EmpreinteFichier fichier = empreinte_fichier(chemin);
    return {std::move(chemin), fichier};
}

Releve construire_releve(const Analyse& analyse, std::uint64_t libre, std::uint64_t total) {
    Releve r;
    r.date = ecrire_rfc3339(analyse.date);
    r.libre = libre;
    r.total = total;
    const auto ns = analyse.duree.count();
    r.duree_s = static_cast<double>(ns / 1'000'000'000) + static_cast<double>(ns % 1'000'000'000) / 1e9;
    lister_tailles(analyse.arbre, analyse.arbre.nom, profondeur_releve, taille_min_releve, r.tailles);
    return r;
}

void lancer_analyses(const std::vector<std::string>& lecteurs) {
    EtatAnalyses& etat = etat_analyses();
    {
        std::lock_guard file(etat.verrou_file);
        std::string courant;
        {
            std::lock_guard lecteur(etat.verrou_lecteur);
            courant = etat.lecteur_en_cours;
        }
        // A walk asked to stop is winding down, not analysing: its drive is
        // queued again. Stop and the reset both happen under the queue lock.
        const bool arrete = etat.progression.arret.load();
        for (const auto& brut : lecteurs) {
            const std::string l = majuscules(brut);
            if (etat.en_cours.load() && l == courant && !arrete) continue;
            if (std::find(etat.file_attente.begin(), etat.file_attente.end(), l) != etat.file_attente.end()) continue;
            if (espace_disque(l).second == 0) continue;
            etat.file_attente.push_back(l);
        }
    }
    if (etat.en_cours.exchange(true)) return;  // the running worker reaches the new drives
    std::thread(traiter_file_analyses).detach();
}

void traiter_file_analyses() {
    EtatAnalyses& etat = etat_analyses();
    for (;;) {
        std::string lecteur;
        {
            std::unique_lock file(etat.verrou_file);
            if (etat.file_attente.empty()) {
                // en_cours drops before the queue lock does, so a drive queued
                // meanwhile is seen here or starts a new worker.
                {
                    std::lock_guard l(etat.verrou_lecteur);
                    etat.lecteur_en_cours.clear();
                }
                etat.en_cours.store(false);
                file.unlock();
                demander_rafraichissement();
                return;
            }
            lecteur = etat.file_attente.front();
            etat.file_attente.pop_front();
            // Reset with the drive taken: a Stop asked from here on (it
            // takes this lock too) is for this drive, and stays.
            etat.progression.fichiers.store(0);
            etat.progression.octets.store(0);
            etat.progression.illisibles.store(0);
            etat.progression.arret.store(false);
        }
        {
            std::lock_guard l(etat.verrou_lecteur);
            etat.lecteur_en_cours = lecteur;
        }
        demander_rafraichissement();

        Analyse analyse = scanner_lecteur(lecteur + "\\", etat.progression);
        if (etat.progression.arret.load()) continue;  // cancelled: leaves no trace

        if (enregistrer_releves.load()) {
            const auto [libre, total] = espace_disque(lecteur);
            ReleveRemis remis{construire_releve(analyse, libre, total), empreinte_historique(lecteur), {}};
            // The analysis is still shown; the window says that its reading is lost.
            if (auto r = ajouter_releve(lecteur, remis.releve); !r)
                signaler_avis({AvisDonnees::Genre::releve_non_enregistre, lecteur, r.erreur()});
            remis.apres = empreinte_historique(lecteur);
            // A file left as it was did not take the reading.
            if (remis.apres != remis.avant && remis.apres.fichier.existe) {
                std::lock_guard r(etat.verrou_remis);
                etat.releves_remis.insert_or_assign(lecteur, std::move(remis));
            }
        }
        {
            std::lock_guard r(etat.verrou_resultats);
            etat.resultats.insert_or_assign(lecteur, std::move(analyse));
        }
        etat.analyses_terminees.fetch_add(1);
    }
}

void arreter_analyses() {
    EtatAnalyses& etat = etat_analyses();
    std::lock_guard file(etat.verrou_file);
    etat.file_attente.clear();
    etat.progression.arret.store(true);
}

bool est_lecteur_occupe(std::string_view lecteur) {
    EtatAnalyses& etat = etat_analyses();
    if (etat.en_cours.load()) {
        std::lock_guard l(etat.verrou_lecteur);
        if (egal_ascii_sans_casse(etat.lecteur_en_cours, lecteur)) return true;
    }
    std::lock_guard file(etat.verrou_file);
    for (const auto& l : etat.file_attente)
        if (egal_ascii_sans_casse(l, lecteur)) return true;
    return false;
}

}  // namespace tolvex
