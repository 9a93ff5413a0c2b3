// The periodic check and the menu's actions, the same on every platform;
// the platform members only show what these decide.
#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>
#include <thread>

#include "analyse/analyses.hpp"
#include "commun/casse.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"
#include "systeme/systeme.hpp"
#include "zone/icone.hpp"
#include "zone/zone.hpp"

namespace tolvex {

namespace {

// The pointer is written once, before publie is set with release order; a reader that sees publie
// true with acquire order therefore sees the finished pointer and needs no lock. It must not be
// reassigned afterwards.
struct Publication {
    std::once_flag une_fois;
    std::atomic<bool> publie{false};
    std::shared_ptr<FenetresPartagees> fenetres;
};

// A static inside a function is built at the first call, even when several threads arrive
// together, and does not depend on the initialisation order of other files. The accessors below
// rely on the same rule.
Publication& publication() {
    static Publication p;
    return p;
}

struct Acces {
    std::mutex verrou;
    AccesFenetrePrincipale acces;
};

Acces& acces_fenetre() {
    static Acces a;
    return a;
}

struct Miroir {
    std::mutex verrou;
    EtatIconeZone etat;
};

Miroir& miroir() {
    static Miroir m;
    return m;
}

constexpr std::uint64_t octets_par_go = std::uint64_t{1} << 30;

// The drives whose alert is being sent, in upper case.
struct AlertesEnVol {
    std::mutex verrou;
    std::set<std::string> lecteurs;
};

AlertesEnVol& alertes_en_vol() {
    static AlertesEnVol a;
    return a;
}

// Holds drive names in the shared set and takes them out when destroyed. Copying is forbidden
// because the first copy to die would free the drives while the sending still runs; sharing goes
// through the shared_ptr that reserver_alertes returns.
class ReservationAlertes {
public:
    explicit ReservationAlertes(std::vector<std::string> lecteurs) : lecteurs_(std::move(lecteurs)) {}
    ~ReservationAlertes() {
        AlertesEnVol& a = alertes_en_vol();
        std::lock_guard v(a.verrou);
        // The names must be the upper-case ones that were inserted; another spelling would leave
        // the drive marked and block its later alerts.
        for (const std::string& l : lecteurs_) a.lecteurs.erase(l);
    }
    ReservationAlertes(const ReservationAlertes&) = delete;
    ReservationAlertes& operator=(const ReservationAlertes&) = delete;

private:
    std::vector<std::string> lecteurs_;
};

// Leaves out the alerts of drives already being sent, and marks the others
// for as long as the returned hold lives.
EnvoiAlertes reserver_alertes(std::vector<Alerte>& alertes) {
    // The filter and the insertion share one lock. Released in between, it would let two checks
    // both find a drive free and send its alert twice.
    AlertesEnVol& a = alertes_en_vol();
    std::lock_guard v(a.verrou);
    std::erase_if(alertes, [&](const Alerte& x) { return a.lecteurs.contains(majuscules(x.lecteur)); });
    std::vector<std::string> reserves;
    for (const Alerte& x : alertes)
        if (std::string l = majuscules(x.lecteur); a.lecteurs.insert(l).second) reserves.push_back(std::move(l));
    return std::make_shared<ReservationAlertes>(std::move(reserves));
}

// The separator goes before each piece except the first: "C:" and "D:" with ", " give "C:, D:",
// and an empty list gives an empty string.
std::string joindre(const std::vector<std::string>& morceaux, std::string_view separateur) {
    std::string s;
    for (std::size_t i = 0; i < morceaux.size(); ++i) {
        if (i) s += separateur;
        s += morceaux[i];
    }
    return s;
}

}  // namespace

// The defaults forward to the real functions; a caller can replace each member separately. Showing
// and closing the window prefer the native handle and, when it is null, use the function
// registered with definir_acces_fenetre, or do nothing if there is none.
ServicesZone::ServicesZone()
    : espace_disque([](std::string_view l) { return tolvex::espace_disque(l); }),
      maintenant([] { return tolvex::maintenant(); }),
      lancer_analyses([](const std::vector<std::string>& l) { tolvex::lancer_analyses(l); }),
      demarrer_alertes([](Reglages reglages, std::vector<Alerte> alertes, EnvoiAlertes envoi) {
          demarrer_fil_alertes(std::move(reglages), std::move(alertes), std::move(envoi));
      }),
      rafraichir([] { demander_rafraichissement(); }),
      montrer_fenetre([](PoigneeFenetre f) {
          if (f) {
              tolvex::montrer_fenetre(f);
              return;
          }
          std::function<void()> montrer;
          {
              std::lock_guard v(acces_fenetre().verrou);
              // The function is copied under the lock and called after its release. Called under
              // it, a function that itself registers a new access would block on the mutex its own
              // thread holds.
              montrer = acces_fenetre().acces.montrer;
          }
          if (montrer) montrer();
      }),
      fermer_fenetre([](PoigneeFenetre f) {
          if (f) {
              zone_interne::poster_fermeture(f);
              return;
          }
          std::function<void()> fermer;
          {
              std::lock_guard v(acces_fenetre().verrou);
              fermer = acces_fenetre().acces.fermer;
          }
          if (fermer) fermer();
      }) {}

void definir_acces_fenetre(AccesFenetrePrincipale acces) {
    std::lock_guard v(acces_fenetre().verrou);
    acces_fenetre().acces = std::move(acces);
}

std::shared_ptr<FenetresPartagees> fenetres_zone() {
    Publication& p = publication();
    return p.publie.load(std::memory_order_acquire) ? p.fenetres : nullptr;
}

// Only the first call stores its windows and returns true; later ones change nothing and return
// false. A concurrent call waits in call_once until the first has finished.
bool publier_fenetres_zone(std::shared_ptr<FenetresPartagees> fenetres) {
    Publication& p = publication();
    bool publie = false;
    std::call_once(p.une_fois, [&] {
        p.fenetres = std::move(fenetres);
        p.publie.store(true, std::memory_order_release);
        publie = true;
    });
    return publie;
}

void demarrer_fil_alertes(Reglages reglages, std::vector<Alerte> alertes, EnvoiAlertes envoi,
                          ServicesAlertes services) {
    // Without a thread the alert is simply due again at the next check,
    // since nothing was recorded; the hold goes with the lambda.
    try {
        std::thread([r = std::move(reglages), a = std::move(alertes), e = std::move(envoi),
                     s = std::move(services)]() mutable {
            // Runs to its end before the hold is released, so the drives stay marked during the
            // whole sending. s lives in the lambda, which makes it valid as an argument
            // throughout.
            traiter_alertes(std::move(r), std::move(a), s);
            e.reset();
        }).detach();
    } catch (const std::system_error&) {
    }
}

void demarrer_zone(std::shared_ptr<FenetresPartagees> fenetres, ServicesZone services) {
    // Published before the thread starts, so that fenetres_zone already has an answer when the
    // first check asks for it. The pointer is copied here and moved only afterwards.
    publier_fenetres_zone(fenetres);
    try {
        std::thread(executer_zone, std::move(fenetres), std::move(services)).detach();
    } catch (const std::system_error&) {
        // The window works without the notification area.
    }
}

SousSeuilPrecedents& sous_seuil_precedents() {
    static SousSeuilPrecedents s;
    return s;
}

// A missing or unreadable date counts as due, so a damaged record cannot silence a drive. Exactly
// espacement_alertes_s seconds is already enough. A date in the future gives a negative gap and
// holds the alert back until the clock has caught up.
bool alerte_due(const std::optional<std::string>& derniere_alerte, const DateLocale& maintenant) {
    if (!derniere_alerte) return true;
    const auto date = lire_rfc3339(*derniere_alerte);
    if (!date) return true;
    return secondes_entre(*date, maintenant) >= espacement_alertes_s;
}

std::optional<DateLocale> dater_derniere_analyse(std::string_view lecteur) {
    const std::vector<Releve> historique = charger_historique(lecteur);
    if (historique.empty()) return std::nullopt;
    // Takes the last record of the history as the latest one. A date that does not parse gives
    // nothing, which analyse_due treats like a drive never analysed.
    return lire_rfc3339(historique.back().date);
}

bool analyse_due(const std::optional<DateLocale>& derniere, std::uint32_t intervalle_jours,
                 const DateLocale& maintenant) {
    if (!derniere) return true;
    // Counts whole periods of elapsed time, not calendar dates: with an interval of 7, an analysis
    // made 6 days and 23 hours ago gives 6 and is not due yet.
    const std::int64_t jours = secondes_entre(*derniere, maintenant) / secondes_par_jour;
    return jours >= static_cast<std::int64_t>(intervalle_jours);
}

// In French, the lines "C: 12 Go" and "D: 300 Go" with C: below its threshold give "Tolvex : C: 12
// Go · D: 300 Go (sous le seuil : C:)".
std::string texte_infobulle(const std::vector<std::string>& lignes, const std::vector<std::string>& sous_seuil) {
    std::string texte = "Tolvex : " + joindre(lignes, " · ");
    if (!sous_seuil.empty()) {
        const std::string liste = joindre(sous_seuil, ", ");
        texte += anglais ? " (below threshold: " + liste + ")" : " (sous le seuil : " + liste + ")";
    }
    return texte;
}

// Fills a fixed field of n units, terminator included, and returns the units copied without it:
// "Tolvex" into 4 units leaves "Tol" and returns 3. The test for 0 comes first because n - 1 would
// wrap around to a huge count.
std::size_t copier_utf16(char16_t* champ, std::size_t n, std::string_view texte) {
    if (n == 0) return 0;
    const std::u16string u = utf8_vers_utf16(texte);
    const std::size_t k = std::min(u.size(), n - 1);
    std::copy_n(u.data(), k, champ);
    champ[k] = 0;
    return k;
}

// One full check: measure each active drive, show the icon and balloons, then start the alerts and
// analyses that are due. Without fenetres nothing is read, recorded or counted.
std::optional<BilanVerification> verifier_lecteurs(const FenetresPartagees* fenetres, PoigneeFenetre zone,
                                                   const ServicesZone& services) {
    if (!fenetres) return std::nullopt;
    const Reglages reglages = charger_reglages();
    // The previous list is copied so that the lock is not held during the disk queries and file
    // writes below.
    std::vector<std::string> precedents;
    {
        SousSeuilPrecedents& s = sous_seuil_precedents();
        std::lock_guard v(s.verrou);
        precedents = s.lecteurs;
    }
    const DateLocale maintenant = services.maintenant();

    BilanVerification bilan;
    std::vector<std::string> lignes;
    for (const ReglageLecteur& r : reglages.lecteurs) {
        if (!r.actif) continue;
        const auto [libre_octets, total] = services.espace_disque(r.lettre);
        // An unplugged disk: left out of everything.
        if (total == 0) continue;
        // A point that cannot be saved is taken again at the next check.
        (void)ajouter_point(r.lettre, libre_octets, maintenant);
        // The fraction is dropped before the comparison. With a threshold of 50, a drive with 50.9
        // units free is not below it, while 49.9 becomes 49 and is.
        const std::uint64_t libre = libre_octets / octets_par_go;
        lignes.push_back(r.lettre + " " + std::to_string(libre) + " Go");
        if (libre < r.seuil_go) {
            bilan.sous_seuil.push_back(r.lettre);
            const Alerte alerte{r.lettre, libre, r.seuil_go};
            // The balloon marks the crossing: a drive already in the previous list gets none. A
            // disk unplugged for one check leaves that list, so it is announced again if it comes
            // back still below its threshold.
            if (reglages.notif_windows && std::find(precedents.begin(), precedents.end(), r.lettre) == precedents.end()) {
                if (PoigneeFenetre z = fenetres->zone.load())
                    zone_interne::montrer_ballon(z, titre_alerte(alerte), message_alerte(alerte));
            }
            // Depends on the recorded date alone, not on the balloon: a drive that stays below its
            // threshold becomes due again after the interval.
            if (alerte_due(r.derniere_alerte, maintenant)) bilan.alertes.push_back(alerte);
        }
        if (analyse_due(dater_derniere_analyse(r.lettre), reglages.intervalle_analyse_jours, maintenant))
            bilan.analyses.push_back(r.lettre);
    }
    {
        SousSeuilPrecedents& s = sous_seuil_precedents();
        std::lock_guard v(s.verrou);
        s.lecteurs = bilan.sous_seuil;
    }

    bilan.infobulle = texte_infobulle(lignes, bilan.sous_seuil);
    zone_interne::modifier_icone(zone, !bilan.sous_seuil.empty(), bilan.infobulle);

    // With no channel switched on nothing is reserved; bilan.alertes still lists the alerts that
    // are due, and alertes_lancees keeps its initial value.
    if (!bilan.alertes.empty() && (reglages.pushover || reglages.ntfy || reglages.commande_active)) {
        // One sending per drive at a time: a check while one is under way
        // starts none for it, and the interval then counts from its record.
        EnvoiAlertes envoi = reserver_alertes(bilan.alertes);
        // A sending that ended since the settings were read above has
        // recorded its date by now: read again, those alerts are not due.
        if (!bilan.alertes.empty()) {
            const Reglages relus = charger_reglages();
            std::erase_if(bilan.alertes, [&](const Alerte& a) {
                const auto r = std::find_if(relus.lecteurs.begin(), relus.lecteurs.end(), [&](const ReglageLecteur& x) {
                    return comparer_sans_casse(x.lettre, a.lecteur);
                });
                return r != relus.lecteurs.end() && !alerte_due(r->derniere_alerte, maintenant);
            });
        }
        if (!bilan.alertes.empty()) {
            services.demarrer_alertes(reglages, bilan.alertes, std::move(envoi));
            bilan.alertes_lancees = true;
        }
    }
    if (!bilan.analyses.empty()) services.lancer_analyses(bilan.analyses);
    services.rafraichir();
    // Counted last, so that a raised counter means the icon, alerts and analyses of that check
    // have been dealt with.
    zone_interne::noter_verification();
    return bilan;
}

void surveiller_lecteurs(PoigneeFenetre zone, const ServicesZone& services) {
    verifier_lecteurs(fenetres_zone().get(), zone, services);
}

void surveiller_lecteurs(PoigneeFenetre zone) { surveiller_lecteurs(zone, zone_interne::services_du_fil()); }

// The numbers come back as choix in executer_choix_menu, where they are cast to ChoixMenuZone, so
// the two have to agree.
std::vector<EntreeMenuZone> entrees_menu_zone() {
    const bool en = anglais;
    return {
        {1, en ? "Open Tolvex" : "Ouvrir Tolvex"},
        {2, en ? "Analyse now" : "Analyser maintenant"},
        {0, ""},
        {3, en ? "Quit" : "Quitter"},
    };
}

void executer_choix_menu(int choix, FenetresPartagees* fenetres, const ServicesZone& services) {
    const PoigneeFenetre fenetre = fenetres ? fenetres->fenetre.load() : nullptr;
    switch (static_cast<ChoixMenuZone>(choix)) {
        case ChoixMenuZone::ouvrir:
            services.montrer_fenetre(fenetre);
            break;
        case ChoixMenuZone::analyser:
            services.lancer_analyses(trier_lecteurs_actifs(charger_reglages()));
            services.montrer_fenetre(fenetre);
            break;
        case ChoixMenuZone::quitter:
            if (fenetres) {
                // The flag is stored before the close request, so that whoever handles the closing
                // already finds it set. Without fenetres there is no flag to set, and the choice
                // only leads to the refresh.
                fenetres->quitter.store(true);
                services.fermer_fenetre(fenetre);
            }
            break;
        case ChoixMenuZone::aucun:
            break;
    }
    services.rafraichir();
}

void ouvrir_fenetre_principale(const FenetresPartagees* fenetres, const ServicesZone& services) {
    if (fenetres) services.montrer_fenetre(fenetres->fenetre.load());
    services.rafraichir();
}

void montrer_ballon_information(PoigneeFenetre zone, std::string_view titre, std::string_view message) {
    if (zone) zone_interne::montrer_ballon(zone, titre, message, true);
}

EtatIconeZone etat_icone_zone() {
    std::lock_guard v(miroir().verrou);
    return miroir().etat;
}

namespace zone_interne {

// Clears the alert state as well, since an icon is added in its normal form; the next check sets
// it again if needed.
void noter_ajout(const char16_t* infobulle) {
    std::lock_guard v(miroir().verrou);
    miroir().etat.presente = true;
    miroir().etat.alerte = false;
    miroir().etat.infobulle = infobulle;
}

void noter_ballon(const char16_t* titre, const char16_t* message, bool information) {
    std::lock_guard v(miroir().verrou);
    miroir().etat.ballons.push_back({titre, message, information});
}

void noter_icone(bool alerte, const char16_t* infobulle) {
    std::lock_guard v(miroir().verrou);
    miroir().etat.alerte = alerte;
    miroir().etat.infobulle = infobulle;
}

// Only the presence changes: the last tooltip, alert state and balloons can still be read after
// the removal.
void noter_suppression() {
    std::lock_guard v(miroir().verrou);
    miroir().etat.presente = false;
}

void noter_verification() {
    std::lock_guard v(miroir().verrou);
    ++miroir().etat.verifications;
}

namespace {
// One pointer per thread, not owned: the services it names must outlive their use on that thread,
// or be withdrawn by passing null to definir_services_du_fil.
thread_local const ServicesZone* services_fil = nullptr;
}

const ServicesZone& services_du_fil() {
    if (services_fil) return *services_fil;
    static const ServicesZone defaut;
    return defaut;
}

void definir_services_du_fil(const ServicesZone* services) { services_fil = services; }

}  // namespace zone_interne

}  // namespace tolvex
