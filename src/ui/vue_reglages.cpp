/*
 * Holds the logic of the settings tab: its texts, the edits to the window's copy of the settings,
 * and the save that brings that copy and the file together. Edits tell whether a value really
 * changed; enregistrer_reglages_onglet then writes the copy and asks for the analyses still
 * lacking. Secrets and the startup task take their own paths, outside Reglages. The test alert
 * sends from a copy of the settings on another thread and hands its outcome back through a result
 * guarded by its own mutex.
 */
#include "ui/vue_reglages.hpp"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "analyse/analyses.hpp"
#include "donnees/reglages.hpp"
#include "donnees/secrets.hpp"
#include "format/format.hpp"
#include "ui/messages.hpp"
#include "ui/traduire.hpp"
#include "ui/vue_editeur.hpp"
#include "zone/zone.hpp"

namespace tolvex {

namespace {

constexpr std::uint64_t octets_par_go = std::uint64_t{1} << 30;

// Overwrites the bytes before letting the text go, so that a typed secret
// does not linger in freed memory.
void effacer(std::string& s) {
    // The writes go through a volatile pointer because the compiler could otherwise drop stores to
    // bytes nobody reads again. clear() alone would only reset the length and leave the text in
    // the buffer, so the loop has to run first, while size() still gives the full length.
    volatile char* p = s.data();
    for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

}  // namespace

TextesReglages textes_reglages(bool en, bool admin) {
    TextesReglages t;
    t.titre_lecteurs = en ? "Monitored drives" : "Lecteurs surveillés";
    t.explication_lecteurs =
        en ? "Each checked drive is monitored and analysed, with its own alert threshold (red icon and alerts below "
             "it). An unplugged external drive is simply skipped."
           : "Chaque lecteur coché est surveillé et analysé, avec son propre seuil d'alerte (icône rouge et alertes "
             "sous ce seuil). Un disque externe débranché est simplement ignoré.";
    t.alerte_sous = en ? "alert below" : "alerte sous";
    // The leading space belongs to the suffix, which can then follow the number directly: 50 gives
    // "50 GB".
    t.suffixe_go = en ? " GB" : " Go";
    t.analyse_auto = en ? "Automatic analysis" : "Analyse automatique";
    t.tous_les = en ? "every" : "tous les";
    t.suffixe_jours = en ? " days" : " jours";
    t.langue = en ? "Language" : "Langue";

    t.titre_alertes = en ? "Alerts" : "Alertes";
    t.explication_alertes =
        en ? "The Windows notification appears when a drive drops below its threshold. The other channels are "
             "repeated at most once a week while the drive stays below it."
           : "La notification Windows s'affiche au passage sous le seuil. Les autres canaux sont relancés au plus "
             "une fois par semaine tant que le disque reste sous le seuil.";
    t.canal_windows = "Windows";
    t.case_windows = en ? "Windows notification" : "notification Windows";
    t.canal_pushover = "Pushover";
    t.case_pushover = en ? "send to your phone with Pushover" : "envoyer sur le téléphone avec Pushover";
    t.jeton_pushover = en ? "Application token" : "Jeton d'application";
    t.utilisateur_pushover = en ? "User key" : "Clé utilisateur";
    t.canal_ntfy = "ntfy";
    t.case_ntfy = en ? "send to an ntfy topic" : "envoyer sur un sujet ntfy";
    // Any topic of the public server will do as an example.
    t.exemple_ntfy = "https://ntfy.sh/mon-sujet";
    t.jeton_ntfy = en ? "Token (optional)" : "Jeton (facultatif)";
    t.canal_commande = en ? "Command" : "Commande";
    t.case_commande = en ? "run a PowerShell command" : "lancer une commande PowerShell";
    // The braces are shown to the user as they stand. This text must not go through a formatting
    // call, which would take {lecteur} for an argument of its own.
    t.aide_commande = en ? "{lecteur}, {libre} and {seuil} are replaced. For example a webhook or a custom script."
                         : "{lecteur}, {libre} et {seuil} sont remplacés. Exemple : un webhook ou un script maison.";
    t.bouton_test = en ? "Send a test alert" : "Envoyer une alerte de test";

    t.titre_demarrage = en ? "Startup" : "Démarrage";
    t.case_demarrage = en ? "Start with Windows, in the notification area (no UAC prompt)"
                          : "Démarrer avec Windows, dans la zone de notification (sans invite UAC)";
    t.explication_tache = en ? "Scheduled task \"Tolvex\" at sign-in, with the highest privileges."
                             : "Tâche planifiée « Tolvex » à l'ouverture de session, avec les droits les plus élevés.";
    if (admin)
        t.droits = en ? "Running as administrator: protected folders are read."
                      : "Lancée en administrateur : dossiers protégés lus.";
    else
        t.droits = en ? "Running without administrator rights: restart and accept the prompt to read everything."
                      : "Lancée sans droits administrateur : relancer en acceptant l'invite pour tout lire.";

    t.titre_donnees = en ? "Data" : "Données";
    t.explication_donnees =
        en ? "catalogue.json, reglages.json, historique.json, points.json. Secrets are stored in the Windows "
             "Credential Manager."
           : "catalogue.json, reglages.json, historique.json, points.json. Les secrets sont dans le Gestionnaire "
             "d'identifiants de Windows.";
    t.ouvrir_dossier = en ? "Open folder" : "Ouvrir le dossier";
    t.enregistrer = en ? "Save" : "Enregistrer";
    return t;
}

// Works on the window's copy of the settings and may lengthen it, so the rows refer to entries by
// index: a pointer or iterator kept from an earlier row would dangle once push_back reallocates.
// The indices hold as long as no entry is removed or reordered.
std::vector<LigneLecteur> lignes_lecteurs(Reglages& reglages, const std::vector<InfoLecteur>& lecteurs, bool en) {
    std::vector<LigneLecteur> lignes;
    lignes.reserve(lecteurs.size());
    for (const InfoLecteur& l : lecteurs) {
        const auto it = std::find_if(reglages.lecteurs.begin(), reglages.lecteurs.end(),
                                     [&](const ReglageLecteur& r) { return comparer_sans_casse(r.lettre, l.lettre); });
        LigneLecteur ligne;
        if (it != reglages.lecteurs.end()) {
            ligne.entree = static_cast<std::size_t>(it - reglages.lecteurs.begin());
        } else {
            // The size before the push is the index of the entry about to be added: with 2 entries
            // the new one gets index 2. The two lines cannot be swapped.
            ligne.entree = reglages.lecteurs.size();
            reglages.lecteurs.push_back({l.lettre, false, seuil_par_defaut(l.total), std::nullopt});
        }
        ligne.libelle = l.etiquette.empty() ? l.lettre : fmt::format("{} ({})", l.lettre, l.etiquette);
        ligne.espace = traduire(en, "{} free of {}", "{} libres sur {}", formater_taille(l.libre, en),
                                formater_taille(l.total, en));
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

// Compares after clamping, so dragging further against a bound is no change: with a stored 20000,
// a maximum of 20000 and a new value of 25000, the result is false and nothing needs saving. A
// stored value outside the bounds is brought inside at the first call and counts as a change. min
// must not exceed max, as std::clamp requires.
bool appliquer_glissement(std::uint64_t& valeur, std::uint64_t nouvelle, std::uint64_t min, std::uint64_t max) {
    const std::uint64_t bornee = std::clamp(nouvelle, min, max);
    if (bornee == valeur) return false;
    valeur = bornee;
    return true;
}

// Goes through a 64-bit local because a 64-bit reference cannot bind to the caller's variable. The
// cast back loses nothing: v is either the untouched 32-bit value or one clamped between 32-bit
// bounds.
bool appliquer_glissement(std::uint32_t& valeur, std::uint32_t nouvelle, std::uint32_t min, std::uint32_t max) {
    std::uint64_t v = valeur;
    const bool change = appliquer_glissement(v, nouvelle, min, max);
    valeur = static_cast<std::uint32_t>(v);
    return change;
}

std::vector<OptionLangue> options_langue(bool en) {
    return {{"auto", en ? "Same as Windows" : "Celle de Windows"}, {"fr", "Français"}, {"en", "English"}};
}

// An unknown value, such as one typed by hand in the file, falls back to the first option, "auto".
// options_langue must therefore never return an empty list.
std::string libelle_langue(std::string_view langue, bool en) {
    const std::vector<OptionLangue> options = options_langue(en);
    for (const OptionLangue& o : options)
        if (o.valeur == langue) return o.libelle;
    return options.front().libelle;
}

bool choisir_option_langue(Reglages& reglages, std::string_view valeur) {
    if (reglages.langue == valeur) return false;
    // The setting is stored first and the language applied from the stored string; picking the
    // current option again does neither.
    reglages.langue = std::string(valeur);
    choisir_langue(reglages.langue);
    return true;
}

std::string indice_secret(std::string_view cle, bool en) {
    if (lire_secret(cle)) return en ? "set" : "renseigné";
    return en ? "not set" : "à renseigner";
}

// The reference points into the map and stays valid while other keys are added, since std::map
// does not move its nodes. It ends with the removal of this key.
std::string& saisie_secrete(std::map<std::string, std::string>& saisies, std::string_view cle) {
    return saisies[std::string(cle)];
}

void enregistrer_secret_saisi(std::map<std::string, std::string>& saisies, std::string_view libelle,
                              std::string_view cle, std::optional<std::string>& message, bool& message_ok, bool en) {
    std::string& saisie = saisie_secrete(saisies, cle);
    // The trimmed copy is taken before the field is wiped, because wiping empties the source. From
    // here until the second wipe, valeur is this function's own copy of the secret.
    std::string valeur(sans_blancs(saisie));
    effacer(saisie);
    const Resultat<void> r = ecrire_secret(cle, valeur);
    // Wiped whether or not the write succeeded; the messages below use only the label and the
    // error, not the secret. After a failure the user has to type it again, as the field is
    // already empty.
    effacer(valeur);
    message_ok = r.ok();
    if (r)
        message = traduire(en, "{} saved in the Credential Manager.", "{} enregistré dans le Gestionnaire d'identifiants.",
                           libelle);
    else
        message = traduire(en, "{} not saved: {}", "{} non enregistré : {}", libelle, r.erreur());
}

// app.tache changes only once the system has accepted the new state, so after a failure the
// checkbox still shows the former one. Success leaves the message strip as it was.
void changer_tache_demarrage(Application& app, bool voulu) {
    const Resultat<void> r = configurer_tache_demarrage(voulu);
    if (r) {
        app.tache = voulu;
        return;
    }
    app.message_ok = false;
    app.message = traduire(anglais.load(), "Startup setting not changed: {}", "Démarrage automatique non modifié : {}",
                           r.erreur());
}

// A detached thread cannot be joined, so the body must own or share everything it uses. An
// exception escaping from it would end the process, while a failure to start is thrown to the
// caller here.
void lancer_fil_detache(std::function<void()> corps) { std::thread(std::move(corps)).detach(); }

std::string titre_alerte_test(bool en) { return en ? "Tolvex test" : "Test de Tolvex"; }

// resultat must not be null: it is dereferenced before the thread starts, then shared with the
// thread so that it outlives the caller. fenetres may be null, and the balloon is then skipped.
void envoyer_alerte_test(const FenetresPartagees* fenetres, std::string_view lecteur, const Reglages& reglages,
                         const std::shared_ptr<ResultatTestAlertes>& resultat, const LanceurFil& lancer) {
    // The division drops the fraction, as the periodic check does: 12.9 units of 2^30 bytes free
    // are announced as 12.
    const Alerte alerte{std::string(lecteur), espace_disque(lecteur).first / octets_par_go,
                        trouver_seuil(reglages, lecteur)};
    if (reglages.notif_windows && fenetres)
        if (PoigneeFenetre zone = fenetres->zone.load())
            montrer_ballon_information(zone, titre_alerte_test(anglais.load()), message_alerte(alerte));

    Reglages copie = reglages;
    {
        // The state is set before the launch; set afterwards, it could overwrite the outcome of a
        // thread that finished quickly. The inner block releases the mutex before lancer is
        // called, since the catch branch below locks it again.
        std::lock_guard v(resultat->verrou);
        resultat->etat = ResultatTestAlertes::Etat::envoyee;
        resultat->texte.clear();
    }
    try {
        // The lambda owns the copied settings and is mutable so that they can be moved on to
        // tester_alertes. It is handed over as a std::function, so whatever it captures has to be
        // copyable.
        lancer([copie = std::move(copie), alerte, resultat]() mutable {
            tester_alertes(std::move(copie), alerte, resultat);
        });
    } catch (const std::system_error& e) {
        // Nothing was sent on the channels: say so rather than "sent".
        std::lock_guard v(resultat->verrou);
        resultat->etat = ResultatTestAlertes::Etat::echec;
        resultat->texte = traduire(anglais.load(), "the sending could not start ({})",
                                   "l'envoi n'a pas pu démarrer ({})", e.what());
    }
}

// State and text are read under one lock, so a failure is not shown with the text of another
// attempt. A failure breaks out of the switch to the return at the end.
std::optional<LigneTestAlertes> ligne_test_alertes(ResultatTestAlertes& resultat, bool en) {
    std::lock_guard v(resultat.verrou);
    switch (resultat.etat) {
        case ResultatTestAlertes::Etat::rien: return std::nullopt;
        case ResultatTestAlertes::Etat::envoyee:
            return LigneTestAlertes{en ? "sent on the enabled channels" : "envoyée sur les canaux activés", theme::vert};
        case ResultatTestAlertes::Etat::echec: break;
    }
    return LigneTestAlertes{traduire(en, "failed: {}", "échec : {}", resultat.texte), theme::danger};
}

std::vector<std::string> lecteurs_sans_analyse(const Reglages& reglages) {
    EtatAnalyses& etat = etat_analyses();
    std::vector<std::string> lecteurs = lecteurs_actifs(reglages.lecteurs);
    // Sorting needs no shared data and is done before taking the lock, which then covers only the
    // lookups.
    std::sort(lecteurs.begin(), lecteurs.end());
    std::lock_guard v(etat.verrou_resultats);
    std::erase_if(lecteurs, [&](const std::string& l) { return analyse_du_lecteur(etat, l) != nullptr; });
    return lecteurs;
}

// A three-way merge. With a threshold of 50 in base, 80 in copie and 30 in fichier, the user's 80
// wins; had copie stayed at 50, the file's 30 would remain. Drives found only in fichier are left
// alone, since the loop walks the entries of copie.
Reglages reporter_changements(const Reglages& base, const Reglages& copie, Reglages fichier) {
    const auto reporter = [](auto& vers, const auto& avant, const auto& apres) {
        if (apres != avant) vers = apres;
    };
    reporter(fichier.intervalle_analyse_jours, base.intervalle_analyse_jours, copie.intervalle_analyse_jours);
    reporter(fichier.langue, base.langue, copie.langue);
    reporter(fichier.notif_windows, base.notif_windows, copie.notif_windows);
    reporter(fichier.pushover, base.pushover, copie.pushover);
    reporter(fichier.ntfy, base.ntfy, copie.ntfy);
    reporter(fichier.ntfy_url, base.ntfy_url, copie.ntfy_url);
    reporter(fichier.commande_active, base.commande_active, copie.commande_active);
    reporter(fichier.commande, base.commande, copie.commande);
    const auto chercher = [](auto& lecteurs, std::string_view lettre) {
        return std::find_if(lecteurs.begin(), lecteurs.end(),
                            [&](const ReglageLecteur& l) { return comparer_sans_casse(l.lettre, lettre); });
    };
    for (const ReglageLecteur& c : copie.lecteurs) {
        const auto b = chercher(base.lecteurs, c.lettre);
        // A drive missing from base is compared with the entry lignes_lecteurs creates: inactive,
        // with the default threshold. Merely displaying a new drive is thus not taken for a choice
        // by the user. Both places have to build the same entry.
        const ReglageLecteur avant = b != base.lecteurs.end()
                                         ? *b
                                         : ReglageLecteur{c.lettre, false,
                                                          seuil_par_defaut(espace_disque(c.lettre).second), {}};
        const auto f = chercher(fichier.lecteurs, c.lettre);
        if (f == fichier.lecteurs.end()) {
            // An entry the user did not touch (drive C: of the defaults) stays out.
            if (c.actif != avant.actif || c.seuil_go != avant.seuil_go)
                fichier.lecteurs.push_back({c.lettre, c.actif, c.seuil_go, std::nullopt});
            // Leaves at once because push_back may have invalidated f, and a freshly added entry
            // has nothing left to merge.
            continue;
        }
        reporter(f->actif, avant.actif, c.actif);
        reporter(f->seuil_go, avant.seuil_go, c.seuil_go);
    }
    return fichier;
}

// Everything that reads or replaces disque happens inside the callback, so that the merge starts
// from the content modifier_reglages hands over and not from an older reading.
void enregistrer_reglages_onglet(Application& app) {
    SuiviFichier<Reglages>& suivi = app.suivi_reglages;
    const ModificationReglages m = modifier_reglages(
        [&](Reglages& disque) {
            if (suivi.base) {
                app.reglages = reporter_changements(*suivi.base, app.reglages, disque);
                // base is dropped once merged. Kept, it would make the next save merge again from
                // an outdated starting point.
                suivi.base.reset();
            }
            // The alert thread owns derniere_alerte: the file's date wins.
            for (ReglageLecteur& r : app.reglages.lecteurs) {
                const auto it = std::find_if(disque.lecteurs.begin(), disque.lecteurs.end(), [&](const ReglageLecteur& d) {
                    return comparer_sans_casse(d.lettre, r.lettre);
                });
                r.derniere_alerte = it != disque.lecteurs.end() ? it->derniere_alerte : std::nullopt;
            }
            // Must come last: until then disque is the source of both the merge and the alert
            // dates.
            disque = app.reglages;
        },
        !suivi.illisible);
    suivi.illisible = m.illisible;

    // Runs even when the save failed, because the active drives are taken from the window's copy,
    // which already holds the choice.
    lancer_analyses(lecteurs_sans_analyse(app.reglages));

    if (!m.resultat) {
        app.message_ok = false;
        app.message = traduire(anglais.load(), "Settings not saved: {}", "Réglages non enregistrés : {}",
                               m.resultat.erreur());
    }

    if (app.fenetres)
        if (PoigneeFenetre zone = app.fenetres->zone.load()) poster_message(zone, message_rafraichir);
}

}  // namespace tolvex
