/*
 * Runs one clean-up at a time on a detached thread and brings the stored analysis up to date
 * afterwards. lancer_menage claims the single slot through en_cours and hands the plan over to
 * executer_menage, which makes the restore point if asked, applies the action, walks the place
 * again and grafts the new tree into the drive's analysis. The outcome is then left in
 * etat_menage, the slot is released and a repaint is requested, in that order.
 */
#include "analyse/nettoyage.hpp"

#include <filesystem>
#include <thread>

#include "analyse/analyses.hpp"
#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "format/format.hpp"
#include "menage/actions.hpp"
#include "menage/executeurs.hpp"
#include "scan/arbre.hpp"
#include "scan/scanner.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {

EtatMenage& etat_menage() {
    // Never destroyed: a run still going when the program ends is not
    // waited for, and must not store its result into a destroyed slot.
    static EtatMenage& etat = *new EtatMenage;
    return etat;
}

// For a deleted "C:\Temp\x" this gives "C:\Temp", and for a deleted "C:\x" it gives "C:\", with
// the backslash put back because "C:" alone would not name the root.
std::optional<std::string> dossier_a_rescanner(const std::string& chemin) {
    std::error_code ec;
    if (!chemin.empty() && std::filesystem::is_directory(chemin_natif(chemin), ec)) return chemin;
    std::string_view p = chemin;
    while (p.size() > 1 && p.back() == '\\') p.remove_suffix(1);
    const std::size_t barre = p.rfind('\\');
    if (barre == std::string_view::npos) return std::nullopt;
    std::string parent(p.substr(0, barre));
    if (parent.empty()) return std::nullopt;
    if (parent.size() == 2 && parent[1] == ':') parent.push_back('\\');
    if (parent == p) return std::nullopt;  // a bare root
    return parent;
}

// "d:\x" gives "D:". Text too short, or whose second character takes several bytes, falls back to
// "C:", so a character is never cut in half.
std::string cle_lecteur(const std::string& chemin) {
    // The second byte must end a character for the first two to make a drive.
    if (chemin.size() < 2 || (chemin.size() > 2 && (static_cast<unsigned char>(chemin[2]) & 0xC0) == 0x80))
        return "C:";
    return majuscules(chemin.substr(0, 2));
}

void lancer_menage(std::string nom, Action action, std::string chemin, std::vector<std::string> exclus,
                   bool point_restauration) {
    // Testing and setting in one atomic step keeps two callers from both starting a run. The flag
    // is cleared at the end of executer_menage.
    if (etat_menage().en_cours.exchange(true)) return;
    PlanMenage plan;
    plan.nom = std::move(nom);
    plan.action = std::move(action);
    plan.chemin = std::move(chemin);
    plan.exclus = std::move(exclus);
    plan.point_restauration = point_restauration;
    std::thread(executer_menage, std::move(plan)).detach();
}

void executer_menage(PlanMenage plan) {
    const bool en = anglais.load();
    std::vector<std::string> lignes;
    bool ok = false;
    bool lancer = true;
    if (plan.point_restauration) {
        auto point = creer_point_restauration(plan.nom);
        if (point) {
            lignes.push_back(point.valeur());
        } else {
            lignes.push_back((en ? "Cleanup NOT run: " : "Nettoyage NON lancé : ") + point.erreur());
            // Without the restore point that was asked for, nothing is deleted; the steps after
            // the action still run, so the window gets its message.
            lancer = false;
        }
    }
    if (lancer) {
        auto r = appliquer_action(plan.action, plan.chemin, plan.exclus);
        if (!r) {
            lignes.push_back(r.erreur());
        } else {
            // Skipped files don't make the run a failure; they are only counted in the message.
            ok = true;
            const ResultatAction& a = r.valeur();
            // A deletion reports its count even when it is 0; other actions do so only when they
            // removed files.
            if (a.fichiers != 0 || std::holds_alternative<Supprimer>(plan.action)) {
                std::string ligne = std::to_string(a.fichiers) + (en ? " files deleted (" : " fichiers supprimés (") +
                                    formater_taille(a.octets, en) + ")";
                if (a.echecs != 0)
                    ligne += ", " + std::to_string(a.echecs) +
                             (en ? " skipped (in use or protected)" : " ignorés (en cours d'usage ou protégés)");
                lignes.push_back(std::move(ligne));
            }
            if (!a.sortie.empty()) lignes.push_back(a.sortie);
        }
    }

    // Measured again in every case, so a partial deletion shows too.
    if (const auto dossier = dossier_a_rescanner(plan.chemin)) {
        Progression compteurs;
        // The walk runs before the lock is taken, so the results stay available to other threads
        // while it lasts.
        Analyse fraiche = scanner_lecteur(*dossier, compteurs);
        EtatAnalyses& analyses = etat_analyses();
        // Held over both the graft and the trimming of the big files, so no one who takes this
        // lock sees the new tree with the old list.
        std::lock_guard verrou(analyses.verrou_resultats);
        const auto it = analyses.resultats.find(cle_lecteur(*dossier));
        // The big files the re-walk no longer finds were cleaned up.
        if (it != analyses.resultats.end() &&
            remplacer_sous_arbre(it->second.arbre, *dossier, std::move(fraiche.arbre)))
            retirer_gros_fichiers_disparus(it->second.gros_fichiers, *dossier, fraiche.gros_fichiers);
    }
    etat_analyses().analyses_terminees.fetch_add(1);

    std::string message;
    for (const auto& l : lignes) message += (message.empty() ? "" : "\n") + l;
    {
        // The result is stored before en_cours is cleared: a new run can't start, and so can't
        // store its own result, before this one is in place.
        std::lock_guard verrou(etat_menage().verrou);
        etat_menage().resultat = ResultatMenage{plan.nom, ok, std::move(message)};
    }
    etat_menage().en_cours.store(false);
    demander_rafraichissement();
}

}  // namespace tolvex
