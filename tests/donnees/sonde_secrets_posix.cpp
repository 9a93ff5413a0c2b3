/*
 * Tells whether the Secret Service can be used on this machine, and writes an empty secret
 * straight through libsecret. The first function looks for a session bus before it makes a trial
 * write.
 */
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>

#include "donnees/secrets.hpp"
#include "sonde_secrets.hpp"

namespace tolvex::test {

std::optional<std::string> raison_sans_coffre() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat s {};
    const bool socket = runtime && ::stat((std::string(runtime) + "/bus").c_str(), &s) == 0;
    // Without a bus libsecret would try to launch one.
    if ((!bus || !*bus) && !socket) return "no D-Bus session bus (run the tests under dbus-run-session with an unlocked keyring)";
    // A bus alone does not prove that a keyring answers and is unlocked; only a real write does.
    if (auto r = ecrire_secret("essai-sonde", "x"); !r) return "Secret Service unreachable: " + r.erreur();
    (void)ecrire_secret("essai-sonde", "");
    return std::nullopt;
}

bool ecrire_secret_vide_brut(std::string_view cle) {
    // With DONT_MATCH_NAME, items are matched on the service and key attributes alone. The null
    // entry ends the attribute list.
    static const SecretSchema schema = {"org.tolvex.Secret",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    const std::string c(cle);
    GError* erreur = nullptr;
    // The attribute pairs are variadic and need the closing nullptr.
    const gboolean ok = secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, "Tolvex test", "", nullptr,
                                                   &erreur, "service", "tolvex", "key", c.c_str(), nullptr);
    if (erreur) g_error_free(erreur);
    return ok;
}

}  // namespace tolvex::test
