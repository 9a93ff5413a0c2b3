#pragma once
// Inside the module: the platform's notification-icon calls, and the copy
// of what they last showed that etat_icone_zone gives.
#include <string_view>

#include "systeme/drapeaux.hpp"

namespace tolvex {
struct ServicesZone;
}

namespace tolvex::zone_interne {

// NIM_ADD with icone_normale and the tooltip "Tolvex", then version 4.
void ajouter_icone(PoigneeFenetre zone);
// NIF_INFO with NIIF_WARNING (NIIF_INFO when information), NIM_MODIFY.
void montrer_ballon(PoigneeFenetre zone, std::string_view titre, std::string_view message, bool information = false);
// NIF_ICON, NIF_TIP and NIF_SHOWTIP, NIM_MODIFY.
void modifier_icone(PoigneeFenetre zone, bool alerte, std::string_view infobulle);
// NIM_DELETE.
void supprimer_icone(PoigneeFenetre zone);
// WM_CLOSE posted to the main window's native handle.
void poster_fermeture(PoigneeFenetre fenetre);

// The in-memory copy, fed by the calls above from the fields they wrote.
void noter_ajout(const char16_t* infobulle);
void noter_ballon(const char16_t* titre, const char16_t* message, bool information = false);
void noter_icone(bool alerte, const char16_t* infobulle);
void noter_suppression();
void noter_verification();

// The services of the running executer_zone, on its thread; the defaults
// elsewhere.
const ServicesZone& services_du_fil();
void definir_services_du_fil(const ServicesZone* services);

}  // namespace tolvex::zone_interne
