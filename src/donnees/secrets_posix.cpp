// The Secret Service through libsecret, attributes service=tolvex and
// key=<key>.
#include <libsecret/secret.h>

#include <string>

#include "commun/utf.hpp"
#include "donnees/secrets.hpp"

namespace tolvex {
namespace {

// Storing, clearing and lookup all go through this one table, so the three agree on attribute
// names and types. The entry with a null name ends the list.
const SecretSchema* schema() {
    // Matched by its attributes only, so that the entries do not depend on
    // the schema's name.
    static const SecretSchema s = {"org.tolvex.Secret",
                                   SECRET_SCHEMA_DONT_MATCH_NAME,
                                   {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // Static, so the pointer stays valid after the return.
    return &s;
}

}  // namespace

Resultat<void> ecrire_secret(std::string_view cle, std::string_view valeur) {
    // libsecret reads C strings up to a null, which a string_view does not promise at its end.
    const std::string c(cle);
    const std::string service(service_secrets);
    GError* erreur = nullptr;
    if (valeur.empty()) {
        // Missing or not, the entry is gone afterwards.
        secret_password_clear_sync(schema(), nullptr, &erreur, "service", service.c_str(), "key", c.c_str(), nullptr);
        if (erreur) g_error_free(erreur);
        return {};
    }
    const std::string v(valeur);
    // Keyring viewers show the label, so it holds the key and never the value, as in "Tolvex
    // ntfy-jeton".
    const std::string libelle = "Tolvex " + c;
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, libelle.c_str(), v.c_str(), nullptr, &erreur,
                               "service", service.c_str(), "key", c.c_str(), nullptr);
    if (erreur) {
        // The text belongs to the GError, so it is copied before the error is freed.
        std::string message = erreur->message ? erreur->message : "Secret Service";
        g_error_free(erreur);
        return Erreur{message};
    }
    return {};
}

std::optional<std::string> lire_secret(std::string_view cle) {
    const std::string c(cle);
    const std::string service(service_secrets);
    GError* erreur = nullptr;
    gchar* valeur =
        secret_password_lookup_sync(schema(), nullptr, &erreur, "service", service.c_str(), "key", c.c_str(), nullptr);
    if (erreur) g_error_free(erreur);
    // Null covers both a missing entry and a failed lookup; the caller cannot tell them apart.
    if (!valeur) return std::nullopt;
    std::optional<std::string> texte;
    if (*valeur && est_utf8_valide(valeur)) texte = std::string(valeur);
    // Clears the memory as it frees it, which g_free would not do; texte already holds its own
    // copy.
    secret_password_free(valeur);
    return texte;
}

}  // namespace tolvex
