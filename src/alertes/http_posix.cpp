#include "alertes/http_posix.hpp"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "alertes/http.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {
namespace {

std::atomic<long> secondes_connexion{60};
std::atomic<long> secondes_silence{30};

// libcurl's own text for both bounds names neither the server nor the wait.
std::string texte_delai(bool connecte, long secondes) {
    const std::string s = std::to_string(secondes);
    if (connecte)
        return anglais ? "no answer from the server for " + s + " s" : "aucune réponse du serveur pendant " + s + " s";
    return anglais ? "no connection to the server within " + s + " s" : "pas de connexion au serveur en " + s + " s";
}

// The body of the answer is never looked at.
std::size_t ignorer(char*, std::size_t taille, std::size_t nombre, void*) { return taille * nombre; }

struct Liste {
    curl_slist* l = nullptr;
    ~Liste() { curl_slist_free_all(l); }
    bool ajouter(const std::string& ligne) {
        curl_slist* n = curl_slist_append(l, ligne.c_str());
        if (!n) return false;
        l = n;
        return true;
    }
};

}  // namespace

DelaisHttp delais_http() {
    return {std::chrono::seconds(secondes_connexion.load()), std::chrono::seconds(secondes_silence.load())};
}

void definir_delais_http(DelaisHttp delais) {
    secondes_connexion.store(static_cast<long>(delais.connexion.count()));
    secondes_silence.store(static_cast<long>(delais.silence.count()));
}

Resultat<void> requete_post(std::string_view adresse, std::string_view corps, const ChampsHttp& entetes) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> c(curl_easy_init(), &curl_easy_cleanup);
    if (!c) return Erreur{curl_easy_strerror(CURLE_FAILED_INIT)};

    Liste liste;
    bool type_donne = false;
    for (const auto& [nom, valeur] : entetes) {
        if (!liste.ajouter(nom + ": " + valeur)) return Erreur{curl_easy_strerror(CURLE_OUT_OF_MEMORY)};
        if (nom == "Content-Type") type_donne = true;
    }
    // libcurl adds a form content type to every POST, and waits for
    // "100 Continue" on large bodies: neither is ours to send.
    if (!type_donne && !liste.ajouter("Content-Type:")) return Erreur{curl_easy_strerror(CURLE_OUT_OF_MEMORY)};
    if (!liste.ajouter("Expect:")) return Erreur{curl_easy_strerror(CURLE_OUT_OF_MEMORY)};

    const std::string url(adresse);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, corps.data());
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corps.size()));
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, liste.l);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, &ignorer);
    curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    // The defaults already verify; said again so that nothing turns it off.
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // WinHTTP's defaults: a server that accepts and then stays silent must
    // not hold the alert thread for good. Less than a byte a second over the
    // whole span is no data.
    const long connexion = secondes_connexion.load(), silence = secondes_silence.load();
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, connexion);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, silence);

    const CURLcode code = curl_easy_perform(c.get());
    if (code == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connecte = 0;
        curl_easy_getinfo(c.get(), CURLINFO_CONNECT_TIME_T, &connecte);
        return Erreur{connecte > 0 ? texte_delai(true, silence) : texte_delai(false, connexion)};
    }
    if (code != CURLE_OK) return Erreur{message[0] ? std::string(message) : std::string(curl_easy_strerror(code))};
    long statut = 0;
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &statut);
    if (statut >= 400) return Erreur{texte_statut_http(statut)};
    return {};
}

}  // namespace tolvex
