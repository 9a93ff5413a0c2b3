// The Linux stand-in of the hidden window: a queue of messages handled on
// the zone's own thread (refresh, close, timer, icon events), and an icon
// that exists only in memory.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>

#include "zone/icone.hpp"
#include "zone/zone.hpp"

namespace tolvex {

namespace {

struct Message {
    std::uint32_t message;
    std::uintptr_t w;
    std::intptr_t l;
};

struct FileZone {
    std::mutex verrou;
    std::condition_variable signal;
    std::deque<Message> messages;
    bool fin = false;  // the quit message
};

// Live windows by handle. Handles are never reused, so a post to a closed
// window finds nothing, as PostMessageW fails on a destroyed one.
struct Registre {
    std::mutex verrou;
    std::map<PoigneeFenetre, std::shared_ptr<FileZone>> files;
    std::uintptr_t suivant = 0x10000;
};

Registre& registre() {
    static Registre r;
    return r;
}

std::shared_ptr<FileZone> trouver(PoigneeFenetre h) {
    std::lock_guard v(registre().verrou);
    const auto it = registre().files.find(h);
    return it == registre().files.end() ? nullptr : it->second;
}

std::pair<PoigneeFenetre, std::shared_ptr<FileZone>> creer_fenetre() {
    auto file = std::make_shared<FileZone>();
    std::lock_guard v(registre().verrou);
    auto h = reinterpret_cast<PoigneeFenetre>(registre().suivant);
    registre().suivant += 0x10;
    registre().files.emplace(h, file);
    return {h, file};
}

bool detruire_fenetre(PoigneeFenetre h) {
    std::lock_guard v(registre().verrou);
    return registre().files.erase(h) > 0;
}

}  // namespace

namespace zone_interne {

void ajouter_icone(PoigneeFenetre) {
    char16_t infobulle[128];
    copier_utf16(infobulle, "Tolvex");
    noter_ajout(infobulle);
}

void montrer_ballon(PoigneeFenetre, std::string_view titre, std::string_view message, bool information) {
    char16_t titre_info[64], info[256];
    copier_utf16(titre_info, titre);
    copier_utf16(info, message);
    noter_ballon(titre_info, info, information);
}

void modifier_icone(PoigneeFenetre, bool alerte, std::string_view texte) {
    char16_t infobulle[128];
    copier_utf16(infobulle, texte);
    noter_icone(alerte, infobulle);
}

void supprimer_icone(PoigneeFenetre) { noter_suppression(); }

// The Linux window has no native handle; AccesFenetrePrincipale serves.
void poster_fermeture(PoigneeFenetre) {}

}  // namespace zone_interne

bool poster_message_zone(PoigneeFenetre zone, std::uint32_t message, std::uintptr_t w, std::intptr_t l) {
    const auto file = trouver(zone);
    if (!file) return false;
    {
        std::lock_guard v(file->verrou);
        file->messages.push_back({message, w, l});
    }
    file->signal.notify_one();
    return true;
}

std::intptr_t traiter_message_zone(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t,
                                   std::intptr_t l) {
    const ServicesZone& services = zone_interne::services_du_fil();
    switch (message) {
        case message_minuterie_zone:
        case message_rafraichir_zone:
            surveiller_lecteurs(fenetre, services);
            return 0;
        case message_icone_zone:
            switch (static_cast<std::uint32_t>(l) & 0xFFFF) {
                case evenement_selection:
                case evenement_touche:
                case evenement_clic_ballon:
                case evenement_double_clic:
                    ouvrir_fenetre_principale(fenetres_zone().get(), services);
                    break;
                default:
                    // No menu without a notification area to show it in.
                    break;
            }
            return 0;
        case message_detruire_zone:
            zone_interne::supprimer_icone(fenetre);
            if (const auto file = trouver(fenetre)) {
                std::lock_guard v(file->verrou);
                file->fin = true;
            }
            return 0;
        case message_fermer_zone: {
            // What the default procedure does: destroy the window, which
            // sends WM_DESTROY before it goes.
            traiter_message_zone(fenetre, message_detruire_zone, 0, 0);
            detruire_fenetre(fenetre);
            return 0;
        }
        default:
            return 0;
    }
}

void executer_zone(std::shared_ptr<FenetresPartagees> fenetres, ServicesZone services) {
    if (!fenetres) return;
    zone_interne::definir_services_du_fil(&services);
    // Not a structured binding: a lambda below captures the queue, which
    // clang 14 refuses for a binding.
    const auto fenetre_et_file = creer_fenetre();
    const auto h = fenetre_et_file.first;
    const auto file = fenetre_et_file.second;
    fenetres->zone.store(h);
    zone_interne::ajouter_icone(h);
    surveiller_lecteurs(h, services);

    using Horloge = std::chrono::steady_clock;
    const auto periode = std::chrono::milliseconds(periode_verification_ms);
    auto echeance = Horloge::now() + periode;
    for (;;) {
        Message m{};
        {
            std::unique_lock v(file->verrou);
            const bool recu = file->signal.wait_until(v, echeance, [&] { return !file->messages.empty() || file->fin; });
            // Posted messages first; the quit message ends the loop once they are done.
            if (!file->messages.empty()) {
                m = file->messages.front();
                file->messages.pop_front();
            } else if (file->fin) {
                break;
            } else if (!recu) {
                m = {message_minuterie_zone, minuterie_zone, 0};
                echeance = Horloge::now() + periode;
            } else {
                continue;
            }
        }
        traiter_message_zone(h, m.message, m.w, m.l);
    }
    detruire_fenetre(h);
    zone_interne::definir_services_du_fil(nullptr);
}

}  // namespace tolvex
