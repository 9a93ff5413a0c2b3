#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the client tests: it records each
// request (line, headers in order, body) and answers with a chosen status,
// one request per connection.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "prise.hpp"

namespace tolvex::test {

struct RequeteRecue {
    std::string ligne;  // "POST /chemin HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> entetes;
    std::string corps;
    // The value of a header, its name compared ignoring ASCII case.
    std::optional<std::string> entete(std::string_view nom) const;
};

class ServeurHttp {
public:
    explicit ServeurHttp(int statut = 200);
    ~ServeurHttp();
    ServeurHttp(const ServeurHttp&) = delete;
    ServeurHttp& operator=(const ServeurHttp&) = delete;

    bool pret() const { return ecoute_ != prise_invalide; }
    // "http://127.0.0.1:<port>"
    std::string adresse() const;
    std::vector<RequeteRecue> requetes() const;
    void repondre(int statut) { statut_ = statut; }

private:
    void servir();
    void traiter(Prise client);

    Prise ecoute_ = prise_invalide;
    std::uint16_t port_ = 0;
    std::atomic<int> statut_;
    std::atomic<bool> arret_{false};
    mutable std::mutex verrou_;
    std::vector<RequeteRecue> recues_;
    std::thread fil_;
};

}  // namespace tolvex::test
