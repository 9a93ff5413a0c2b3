/*
 * Answers HTTP on a loopback port from one thread and keeps the requests for the test to look at.
 * The constructor listens and starts the thread, which takes one connection at a time: it reads
 * the headers, then the body, stores the request and sends a fixed answer. The list of requests is
 * shared with the test's thread under verrou_. The connection is closed after its single answer,
 * as the answer announces.
 */
#include "serveur_http.hpp"

#include <cctype>

namespace tolvex::test {
namespace {

bool egal_sans_casse(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string sans_blancs(std::string_view t) {
    const auto d = t.find_first_not_of(" \t");
    // Without this, text of blanks alone would reach substr with npos as its start, which throws.
    if (d == std::string_view::npos) return {};
    return std::string(t.substr(d, t.find_last_not_of(" \t") - d + 1));
}

}  // namespace

std::optional<std::string> RequeteRecue::entete(std::string_view nom) const {
    // When a header is repeated, the first one received is returned.
    for (const auto& [n, v] : entetes)
        if (egal_sans_casse(n, nom)) return v;
    return std::nullopt;
}

ServeurHttp::ServeurHttp(int statut) : statut_(statut) {
    ecoute_ = ecouter_local(port_);
    if (pret()) fil_ = std::thread([this] { servir(); });
}

ServeurHttp::~ServeurHttp() {
    // The flag goes up before the knock, so the accept it wakes finds arret_ set and the loop
    // ends. The listening socket is closed only after the join, as the thread uses it until then.
    arret_ = true;
    if (fil_.joinable()) {
        toquer(port_);
        fil_.join();
    }
    fermer_prise(ecoute_);
}

std::string ServeurHttp::adresse() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<RequeteRecue> ServeurHttp::requetes() const {
    std::lock_guard garde(verrou_);
    // The copy is made under the lock, so the caller can go through it while further requests come
    // in.
    return recues_;
}

void ServeurHttp::servir() {
    while (!arret_) {
        const Prise client = accepter(ecoute_);
        if (client == prise_invalide) continue;
        if (!arret_) traiter(client);
        fermer_prise(client);
    }
}

void ServeurHttp::traiter(Prise client) {
    std::string recu;
    char tampon[4096];
    std::size_t fin_entetes;
    while ((fin_entetes = recu.find("\r\n\r\n")) == std::string::npos) {
        const auto n = recevoir(client, tampon, sizeof tampon);
        if (n <= 0) return;  // a connection that sends nothing is no request
        recu.append(tampon, static_cast<std::size_t>(n));
    }
    RequeteRecue r;
    std::size_t pos = recu.find("\r\n");
    r.ligne = recu.substr(0, pos);
    std::size_t longueur = 0;
    // pos stands on the line break that ends the line just read. For "A", "B: c" and the empty
    // line, it goes from 1 to 7, which is fin_entetes, and the loop stops after the last header.
    while (pos < fin_entetes) {
        const std::size_t debut = pos + 2;
        pos = recu.find("\r\n", debut);
        const std::string ligne = recu.substr(debut, pos - debut);
        const auto deux_points = ligne.find(':');
        if (deux_points == std::string::npos) continue;
        r.entetes.emplace_back(ligne.substr(0, deux_points), sans_blancs(ligne.substr(deux_points + 1)));
        if (egal_sans_casse(r.entetes.back().first, "Content-Length"))
            longueur = static_cast<std::size_t>(std::stoull(r.entetes.back().second));
    }
    r.corps = recu.substr(fin_entetes + 4);
    // The first reads may already have brought some or all of the body. Without a Content-Length,
    // longueur is 0 and nothing more is awaited; a client that closes early leaves a shorter body,
    // which is still kept.
    while (r.corps.size() < longueur) {
        const auto n = recevoir(client, tampon, sizeof tampon);
        if (n <= 0) break;
        r.corps.append(tampon, static_cast<std::size_t>(n));
    }
    {
        // Stored before the answer goes out, so a client that has its answer finds its request in
        // requetes().
        std::lock_guard garde(verrou_);
        recues_.push_back(std::move(r));
    }
    const int statut = statut_;
    envoyer_tout(client, "HTTP/1.1 " + std::to_string(statut) + " Test\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
}

}  // namespace tolvex::test
