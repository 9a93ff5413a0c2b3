// The libcurl client's bounds: WinHTTP has them by default, libcurl does not.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "alertes/http.hpp"
#include "alertes/http_posix.hpp"
#include "prise.hpp"
#include "systeme/drapeaux.hpp"

using namespace tolvex;
using namespace std::chrono_literals;

namespace {

// Accepts one connection on 127.0.0.1 and never answers it, until let go.
class ServeurMuet {
public:
    ServeurMuet() {
        ecoute_ = test::ecouter_local(port_);
        if (ecoute_ != test::prise_invalide) fil_ = std::thread([this] { servir(); });
    }
    ~ServeurMuet() {
        lacher();
        if (fil_.joinable()) {
            test::toquer(port_);  // in case nobody came
            fil_.join();
        }
        test::fermer_prise(ecoute_);
    }
    bool pret() const { return ecoute_ != test::prise_invalide; }
    std::string adresse() const { return "http://127.0.0.1:" + std::to_string(port_) + "/sujet"; }
    // Closes the connection: a client still waiting then gets its end.
    void lacher() {
        std::lock_guard v(verrou_);
        lache_ = true;
        cv_.notify_all();
    }

private:
    void servir() {
        const test::Prise client = test::accepter(ecoute_);
        std::unique_lock v(verrou_);
        cv_.wait(v, [&] { return lache_; });
        test::fermer_prise(client);
    }

    test::Prise ecoute_ = test::prise_invalide;
    std::uint16_t port_ = 0;
    std::mutex verrou_;
    std::condition_variable cv_;
    bool lache_ = false;
    std::thread fil_;
};

class DelaisCourts : public ::testing::Test {
protected:
    void SetUp() override { definir_delais_http({60s, 1s}); }
    void TearDown() override {
        definir_delais_http(DelaisHttp{});
        anglais = false;
    }
};

}  // namespace

TEST(ClientHttpPosix, LesBornesDeWinHttp) {
    EXPECT_EQ(delais_http().connexion, 60s);
    EXPECT_EQ(delais_http().silence, 30s);
}

TEST_F(DelaisCourts, UnServeurQuiNeRepondJamaisFinitLaRequete) {
    for (const bool en : {true, false}) {
        anglais = en;
        ServeurMuet serveur;
        ASSERT_TRUE(serveur.pret());
        auto envoi = std::async(std::launch::async, [&] { return poster_texte(serveur.adresse(), "x", {}); });
        // Far beyond the bound; only there so that a client that waits for
        // ever fails the test instead of hanging it.
        const bool fini = envoi.wait_for(20s) == std::future_status::ready;
        serveur.lacher();
        const Resultat<void> r = envoi.get();
        EXPECT_TRUE(fini) << "still waiting for the silent server";
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erreur(), en ? "no answer from the server for 1 s" : "aucune réponse du serveur pendant 1 s");
    }
}
