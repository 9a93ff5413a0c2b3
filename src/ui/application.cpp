/*
 * Builds the window's state at start and moves it forward at the start of a frame, without
 * drawing. debut_de_trame runs the capture step, answers the close request, then compares the
 * count of finished analyses with the last one seen and, when they differ, has rafraichir_donnees
 * rebuild readings, statuses and growth rows. What background work leaves behind is taken under
 * the locks of the shared analysis and clean-up states. Texts that come from data go through
 * noter_caracteres, so that the font atlas can gain their glyphs.
 */
#include "ui/application.hpp"

#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "analyse/analyses.hpp"
#include "commun/casse.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"
#include "scan/arbre.hpp"
#include "systeme/systeme.hpp"
#include "ui/caracteres.hpp"
#include "ui/messages.hpp"
#include "ui/traduire.hpp"

namespace tolvex {

namespace {

// The flattening the worker stores in each reading.
constexpr unsigned profondeur_releve = 5;
constexpr std::uint64_t taille_min_releve = std::uint64_t{1} << 28;  // 256 MiB
constexpr std::uint64_t seuil_hausse = std::uint64_t{1} << 30;       // 1 GiB
// Time left between the moment a tab is ready and the request for its image; at the 100 ms repaint
// of capture mode that is about a dozen frames for the layout to settle.
constexpr auto delai_pret = std::chrono::milliseconds(1200);

// The texts of entries the window shows: names, notes, paths, actions.
void noter_catalogue(const Catalogue& catalogue) {
    for (const auto* liste : {&catalogue.base, &catalogue.perso}) {
        for (const Coupable& c : *liste) {
            for (const std::string* t : {&c.nom, &c.nom_en, &c.chemin, &c.note, &c.note_en})
                ui::noter_caracteres(*t);
            // action holds one alternative at a time and get_if gives null for the others, so at
            // most one of these three tests succeeds.
            if (const auto* s = std::get_if<Supprimer>(&c.action)) ui::noter_caracteres(s->motif);
            if (const auto* p = std::get_if<Programme>(&c.action)) {
                ui::noter_caracteres(p->exe);
                for (const std::string& a : p->args) ui::noter_caracteres(a);
            }
            if (const auto* ps = std::get_if<Powershell>(&c.action)) ui::noter_caracteres(ps->script);
        }
    }
}

}  // namespace

// The order matters: the drive is set before the history and the Explorer folder, which both read
// it. Statuses and growth rows stay empty here; dernier_compte keeps its starting value, so the
// first frame computes them.
Application initialiser_application(std::shared_ptr<FenetresPartagees> fenetres, const OptionsDemarrage& options) {
    Application app;
    app.fenetres = std::move(fenetres);
    retirer_temporaires_abandonnes();
    ChargementCatalogue catalogue = charger_catalogue_detaille();
    app.catalogue = std::move(catalogue.catalogue);
    // The base is copied from app.catalogue, which therefore has to be filled by the move above
    // first.
    if (catalogue.illisible) app.suivi_catalogue = {FichierPerso{app.catalogue.perso, app.catalogue.masques}, true};
    ChargementReglages reglages = charger_reglages_detaille();
    app.reglages = std::move(reglages.reglages);
    if (reglages.illisible) app.suivi_reglages = {app.reglages, true};
    app.lecteur = options.lecteur;
    recharger_historique(app);
    app.racine = options.explorer ? *options.explorer : fmt::format("{}\\", app.lecteur);
    // Runs schtasks.exe and waits for it, before the first frame.
    app.tache = verifier_tache_demarrage();
    app.resultat_test_alertes = std::make_shared<ResultatTestAlertes>();
    app.admin = options.admin;
    app.onglet = options.onglet;
    app.captures = preparer_capture(options.capture, options.onglet);
    // Set again after the file reads and the schtasks wait, so that their time is not taken out of
    // the 120 s allowed for an analysis.
    app.debut_capture = Application::Horloge::now();
    noter_catalogue(app.catalogue);
    for (const std::string* t : {&app.racine, &app.reglages.ntfy_url, &app.reglages.commande})
        ui::noter_caracteres(*t);
    return app;
}

// The last reading is the present one, so the latest index allowed is nombre - 2. With 5 readings,
// a reset gives 3, index 3 is kept (3 + 1 < 5) and index 4 falls back to 3. With none or one the
// result is 0, which is not a usable index: callers test for two readings first.
std::size_t choisir_index_comparaison(std::size_t index, std::size_t nombre, bool reinitialiser) {
    if (reinitialiser || index + 1 >= nombre) return nombre >= 2 ? nombre - 2 : 0;
    return index;
}

// Three ways out: a reading handed over is appended without touching the file, an unchanged stamp
// keeps the list, and anything else reads the whole history again.
bool recharger_historique(Application& app) {
    std::optional<ReleveRemis> remis;
    {
        EtatAnalyses& etat = etat_analyses();
        std::lock_guard verrou(etat.verrou_remis);
        // Keyed like the results: upper case.
        if (const auto it = etat.releves_remis.find(majuscules(app.lecteur)); it != etat.releves_remis.end()) {
            // Taken out whether or not it is used below: a reading that no longer fits the stamp
            // is dropped, and the full read further down finds it in the file.
            remis = std::move(it->second);
            etat.releves_remis.erase(it);
        }
    }
    // True only when a stamp is held, which is what allows the dereferences of
    // empreinte_historique after it.
    const bool meme_lecteur = app.empreinte_historique && app.lecteur_historique == app.lecteur;
    bool change = false;
    // The stamp is taken before the file is read: a reading appended in
    // between was read under the stamp before it, and is not added again.
    if (remis && meme_lecteur && *app.empreinte_historique == remis->avant) {
        // A reading with the date of the last one is already in the list and is not doubled, but
        // the stamp still moves on.
        if (app.releves.empty() || app.releves.back().date != remis->releve.date)
            app.releves.push_back(std::move(remis->releve));
        // Drops from the front, where the oldest are: one reading over the limit erases one
        // element.
        if (app.releves.size() > max_releves)
            app.releves.erase(app.releves.begin(), app.releves.end() - static_cast<std::ptrdiff_t>(max_releves));
        app.empreinte_historique = remis->apres;
        change = true;
    }
    // Read after the stamp, so that a write in between is seen next time.
    EmpreinteHistorique empreinte = empreinte_historique(app.lecteur);
    // Nothing was written since the stamp held, possibly the one just set from the handed-over
    // reading. generation moves only if that reading changed the list.
    if (meme_lecteur && *app.empreinte_historique == empreinte) {
        if (change) ++app.generation;
        return change;
    }
    app.releves = charger_historique(app.lecteur);
    app.empreinte_historique = std::move(empreinte);
    app.lecteur_historique = app.lecteur;
    ++app.generation;
    return true;
}

// The old results are emptied before looking for an analysis, so a drive without one shows nothing
// of the drive before it. generation moves even if the readings did not, since statuses and growth
// rows are rebuilt here.
void rafraichir_donnees(Application& app, bool reinitialiser) {
    recharger_historique(app);
    app.index_comparaison = choisir_index_comparaison(app.index_comparaison, app.releves.size(), reinitialiser);
    app.etats.clear();
    app.hausses.clear();
    app.couverture = {};
    ++app.generation;
    noter_catalogue(app.catalogue);

    EtatAnalyses& etat = etat_analyses();
    // Held to the end of the function: analyse refers to the shared results, and the tree is
    // walked in place, not copied.
    std::lock_guard verrou(etat.verrou_resultats);
    const Analyse* trouvee = analyse_du_lecteur(etat, app.lecteur);
    if (!trouvee) return;
    const Analyse& analyse = *trouvee;
    ui::noter_caracteres(analyse.caracteres);
    app.etats = evaluer_coupables(app.catalogue, analyse.arbre, app.lecteur);
    app.couverture = Couverture(app.etats);
    // With two readings or more, index_comparaison is at most size - 2, so it names an earlier
    // reading. That one is compared with the tree in memory, flattened to the same depth and
    // floor, not with the last reading.
    if (app.releves.size() >= 2) {
        CarteTailles maintenant;
        lister_tailles(analyse.arbre, analyse.arbre.nom, profondeur_releve, taille_min_releve, maintenant);
        app.hausses = comparer_releves(app.releves[app.index_comparaison].tailles, maintenant, seuil_hausse);
        // Earlier readings may name folders that are gone.
        for (const Hausse& h : app.hausses) ui::noter_caracteres(h.chemin);
    }
}

bool a_une_analyse(const std::string& lecteur) {
    EtatAnalyses& etat = etat_analyses();
    std::lock_guard verrou(etat.verrou_resultats);
    return analyse_du_lecteur(etat, lecteur) != nullptr;
}

void etape_capture(Application& app, ui::Fenetre& fenetre) {
    etape_capture(app, fenetre, Application::Horloge::now());
}

// Works through the captures one at a time over many frames: select the tab, wait until ready, ask
// for the image once, then drop the entry when capture_faite is raised. The last one dropped
// closes the window.
void etape_capture(Application& app, ui::Fenetre& fenetre, Application::Horloge::time_point maintenant) {
    if (!app.captures) return;
    std::vector<Capture>& captures = *app.captures;
    // exchange lowers the flag as it reads it, so one finished image removes one capture.
    if (app.capture_faite->exchange(false)) {
        if (!captures.empty()) captures.erase(captures.begin());
        app.capture_demandee = false;
        // The next tab needs its own delay to settle, but not another analysis.
        app.pret_depuis = maintenant;
        if (captures.empty()) {
            fenetre.fermer();
            return;
        }
    }
    if (captures.empty()) return;

    app.onglet = captures.front().onglet;
    const bool analyse_en_cours = etat_analyses().en_cours.load();
    if (a_une_analyse(app.lecteur) && !analyse_en_cours && !app.pret_depuis) app.pret_depuis = maintenant;

    // A drive that is never analysed would keep the window open for good.
    // The wait counts from the last moment an analysis ran, so that a long
    // walk of a large drive is not given up on.
    if (analyse_en_cours) app.debut_capture = maintenant;
    // Once pret_depuis is set, giving up is no longer possible.
    if (!app.pret_depuis && maintenant - app.debut_capture > attente_max_capture) {
        std::fprintf(stderr, "Error: capture mode: no analysis of %s after %lld s\n", app.lecteur.c_str(),
                     static_cast<long long>(attente_max_capture.count()));
        std::fflush(stderr);
        app.capture_abandonnee = true;
        fenetre.fermer();
        return;
    }

    // capture_demandee stops the following frames from asking again. The lambda owns its path and
    // shares the flag, so neither depends on the list's front entry or on app when the image
    // arrives.
    if (!app.capture_demandee && app.pret_depuis && maintenant - *app.pret_depuis > delai_pret) {
        app.capture_demandee = true;
        fenetre.capturer([chemin = captures.front().chemin, faite = app.capture_faite](const ui::Image& image) {
            ui::enregistrer_capture(chemin, *faite, image);
        });
    }
    // These steps move with the clock, not with input. The loop keeps the earliest deadline asked
    // for, so the longer delay requested later in debut_de_trame does not push this one back.
    fenetre.rafraichir_dans(std::chrono::milliseconds(100));
}

std::string texte_resultat_menage(const ResultatMenage& resultat, bool en_anglais) {
    const char* libelle = resultat.ok ? (en_anglais ? "cleanup done" : "nettoyage fait")
                                      : (en_anglais ? "cleanup failed" : "échec du nettoyage");
    // The line break comes with the message: "Cache" done without one reads "Cache : cleanup
    // done", with no empty second line.
    const std::string detail = resultat.message.empty() ? std::string() : fmt::format("\n{}", resultat.message);
    return fmt::format("{} : {}{}", resultat.nom, libelle, detail);
}

bool prendre_resultat_menage(Application& app) {
    EtatMenage& menage = etat_menage();
    std::lock_guard verrou(menage.verrou);
    // Leaves the slot empty, so a result is shown once.
    std::optional<ResultatMenage> resultat = std::exchange(menage.resultat, std::nullopt);
    if (!resultat) return false;
    app.message = texte_resultat_menage(*resultat, anglais.load());
    app.message_ok = resultat->ok;
    if (app.fenetres) {
        if (PoigneeFenetre zone = app.fenetres->zone.load()) poster_message(zone, message_rafraichir);
    }
    return true;
}

std::string texte_avis(const AvisDonnees& avis, bool en_anglais) {
    switch (avis.genre) {
        case AvisDonnees::Genre::copie_illisible:
            return traduire(en_anglais, "{} could not be read and was replaced; the old file is kept as {}",
                            "{} était illisible et a été remplacé ; l’ancien fichier est gardé sous {}", avis.fichier,
                            avis.detail);
        case AvisDonnees::Genre::releve_non_enregistre:
            return traduire(en_anglais, "Reading of {} not saved: {}", "Relevé de {} non enregistré : {}", avis.fichier,
                            avis.detail);
    }
    return {};
}

bool prendre_avis_donnees(Application& app) {
    const std::vector<AvisDonnees> avis = prendre_avis();
    if (avis.empty()) return false;
    std::string texte;
    for (const AvisDonnees& a : avis) texte += (texte.empty() ? "" : "\n") + texte_avis(a, anglais.load());
    app.message = std::move(texte);
    app.message_ok = false;
    return true;
}

void debut_de_trame(Application& app, ui::Fenetre& fenetre) {
    if (app.captures) etape_capture(app, fenetre);

    // In capture mode, or when quitter is set, the request stands and the runner ends the window
    // after the frame; otherwise closing only hides it.
    if (fenetre.fermeture_demandee() && !app.captures && !(app.fenetres && app.fenetres->quitter.load())) {
        // The program goes on in the notification area.
        fenetre.annuler_fermeture();
        fenetre.masquer();
    }

    // Read before the refresh: an analysis ending during it makes the next count differ and brings
    // another refresh.
    const std::uint64_t compte = etat_analyses().analyses_terminees.load();
    if (compte != app.dernier_compte) {
        rafraichir_donnees(app, true);
        app.dernier_compte = compte;
    }

    prendre_resultat_menage(app);
    prendre_avis_donnees(app);
    // The messages of every step, the system's and the clean-up's among them.
    if (app.message) ui::noter_caracteres(*app.message);
    if (app.erreur_editeur) ui::noter_caracteres(*app.erreur_editeur);

    // Work under way needs a quarter-second repaint to show its progress; at rest, events and
    // requests wake the window and 30 s is enough.
    const bool occupe = etat_analyses().en_cours.load() || etat_menage().en_cours.load();
    fenetre.rafraichir_dans(occupe ? std::chrono::milliseconds(250) : std::chrono::milliseconds(30'000));
}

std::string texte_menage_lance(bool point_restauration, bool en_anglais) {
    if (point_restauration)
        return en_anglais ? "Creating a restore point, then cleaning up…"
                          : "Point de restauration puis nettoyage en cours…";
    return en_anglais ? "Cleaning up…" : "Nettoyage en cours…";
}

void conclure_dialogue_menage(Application& app, bool confirme, bool annule, bool ferme) {
    if (confirme && app.plan) {
        PlanMenage plan = std::move(*app.plan);
        // Moving the plan out leaves the optional engaged, so it has to be reset as well.
        app.plan.reset();
        // A run already under way drops the plan; the message is set all the same.
        lancer_menage(plan.nom, plan.action, plan.chemin, plan.exclus, plan.point_restauration);
        app.message_ok = true;
        app.message = texte_menage_lance(plan.point_restauration, anglais.load());
    } else if (annule || ferme) {
        app.plan.reset();
    }
}

void ouvrir_dans_explorateur(Application& app, const std::string& chemin) {
    app.racine = chemin;
    app.onglet = onglet_explorer;
}

void quitter_application(const Application& app) {
    if (!app.fenetres) return;
    if (PoigneeFenetre zone = app.fenetres->zone.load()) {
        poster_message(zone, message_fermer);
        // The message is posted without waiting for an answer; the pause gives the other window a
        // moment to act on it before this one goes on ending. Without a window there is no pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
}

}  // namespace tolvex
