#pragma once
// What the zone's tests share: the record published once per process, and
// services that record what the check and the menu ask for.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zone/zone.hpp"

namespace tolvex::test {

// The publication is once per process: every test uses this record.
inline std::shared_ptr<FenetresPartagees> fenetres_du_test() {
    static const std::shared_ptr<FenetresPartagees> f = [] {
        auto r = std::make_shared<FenetresPartagees>();
        publier_fenetres_zone(r);
        return r;
    }();
    return f;
}

// Thread-safe: the zone's thread writes, the test reads.
struct Journal {
    std::mutex verrou;
    std::vector<std::vector<std::string>> analyses;
    std::vector<std::pair<Reglages, std::vector<Alerte>>> alertes;
    std::vector<PoigneeFenetre> montrees, fermees;
    int rafraichissements = 0;

    template <class F>
    auto lire(F f) {
        std::lock_guard v(verrou);
        return f(*this);
    }
};

// The real drives and clock unless a test sets them; the rest recorded.
inline ServicesZone services_enregistres(const std::shared_ptr<Journal>& j) {
    ServicesZone s;
    s.lancer_analyses = [j](const std::vector<std::string>& l) {
        std::lock_guard v(j->verrou);
        j->analyses.push_back(l);
    };
    // The hold goes at once: as if each sending were over when recorded.
    s.demarrer_alertes = [j](Reglages r, std::vector<Alerte> a, EnvoiAlertes) {
        std::lock_guard v(j->verrou);
        j->alertes.emplace_back(std::move(r), std::move(a));
    };
    s.rafraichir = [j] {
        std::lock_guard v(j->verrou);
        ++j->rafraichissements;
    };
    s.montrer_fenetre = [j](PoigneeFenetre f) {
        std::lock_guard v(j->verrou);
        j->montrees.push_back(f);
    };
    s.fermer_fenetre = [j](PoigneeFenetre f) {
        std::lock_guard v(j->verrou);
        j->fermees.push_back(f);
    };
    return s;
}

// Polls; the bound only keeps a fault from hanging the run.
inline bool attendre(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// What only the platform can tell.
// The shell (or the stand-in) holds the icon of this window.
bool icone_presente(PoigneeFenetre zone);

}  // namespace tolvex::test
