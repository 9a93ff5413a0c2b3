/*
 * Writes a generic credential with an empty value directly through the Windows credential store.
 */
#include <windows.h>
#include <wincred.h>

#include "commun/utf.hpp"
#include "donnees/secrets.hpp"
#include "sonde_secrets.hpp"

namespace tolvex::test {

std::optional<std::string> raison_sans_coffre() { return std::nullopt; }

bool ecrire_secret_vide_brut(std::string_view cle) {
    const std::u16string u = utf8_vers_utf16(std::string(service_secrets) + ":" + std::string(cle));
    std::wstring cible(u.begin(), u.end());
    // Zeroed fields leave the blob null with size 0, which is the empty value wanted here.
    CREDENTIALW cred{};
    cred.Type = CRED_TYPE_GENERIC;
    cred.TargetName = cible.data();
    cred.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWriteW(&cred, 0) != FALSE;
}

}  // namespace tolvex::test
