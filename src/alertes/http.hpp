#pragma once
// A blocking HTTP client for the alert channels: one POST per call, a fresh
// connection each time, nothing kept between calls. Server certificates are
// always verified; no time-out, user agent or proxy of our own is set. A
// status of 400 or more is a failure; the response body is never read.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commun/resultat.hpp"

namespace tolvex {

// (name, value) pairs, sent in this order.
using ChampsHttp = std::vector<std::pair<std::string, std::string>>;

// The fields as application/x-www-form-urlencoded UTF-8.
std::string encoder_formulaire(const ChampsHttp& champs);

// The fields as a URL-encoded form body.
Resultat<void> poster_formulaire(std::string_view adresse, const ChampsHttp& champs);
// The body as given, with these extra headers and no content type.
Resultat<void> poster_texte(std::string_view adresse, std::string_view corps, const ChampsHttp& entetes);

// Platform: sends the request as given. Callers have already refused
// control characters in the address and the headers.
Resultat<void> requete_post(std::string_view adresse, std::string_view corps, const ChampsHttp& entetes);

// The failure text of an answer of 400 or more.
std::string texte_statut_http(long statut);

}  // namespace tolvex
