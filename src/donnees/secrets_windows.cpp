// Generic credentials of the Credential Manager, target "tolvex:<key>",
// value stored as UTF-16 like the system's own tools do.
#include <windows.h>
#include <wincred.h>

#include <cstring>
#include <vector>

#include "commun/erreur_systeme.hpp"
#include "commun/outils_windows.hpp"
#include "commun/utf.hpp"
#include "donnees/secrets.hpp"

namespace tolvex {
namespace {

// Writing, deleting and reading all build the name here, so they meet the same entry: the key
// "ntfy-jeton" gives "tolvex:ntfy-jeton".
std::wstring cible(std::string_view cle) { return large(std::string(service_secrets) + ":" + std::string(cle)); }

// True when each high surrogate is followed by a low one and no low one stands alone: D83D DE00
// passes, D83D by itself does not.
bool utf16_valide(std::u16string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] >= 0xD800 && t[i] <= 0xDBFF) {
            if (i + 1 >= t.size() || t[i + 1] < 0xDC00 || t[i + 1] > 0xDFFF) return false;
            // Steps over the low half, which the next turn would otherwise take for a lone one.
            ++i;
        } else if (t[i] >= 0xDC00 && t[i] <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

Resultat<void> ecrire_secret(std::string_view cle, std::string_view valeur) {
    std::wstring nom = cible(cle);
    if (valeur.empty()) {
        // Missing or not, the entry is gone afterwards.
        CredDeleteW(nom.c_str(), CRED_TYPE_GENERIC, 0);
        return {};
    }
    // cred only borrows pointers, so this text and the strings below must live until CredWriteW
    // returns.
    const std::u16string texte = utf8_vers_utf16(valeur);
    std::wstring utilisateur = large(cle);
    std::wstring commentaire = L"Tolvex";
    CREDENTIALW cred{};
    cred.Type = CRED_TYPE_GENERIC;
    cred.TargetName = nom.data();
    cred.Comment = commentaire.data();
    // Counted in bytes, without a terminator: 10 UTF-16 units give 20.
    cred.CredentialBlobSize = static_cast<DWORD>(texte.size() * sizeof(char16_t));
    cred.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char16_t*>(texte.data()));
    // Outlasts the logon session, but stays on this computer.
    cred.Persist = CRED_PERSIST_LOCAL_MACHINE;
    cred.UserName = utilisateur.data();
    if (!CredWriteW(&cred, 0)) return Erreur{texte_erreur_systeme(GetLastError())};
    return {};
}

std::optional<std::string> lire_secret(std::string_view cle) {
    const std::wstring nom = cible(cle);
    PCREDENTIALW cred = nullptr;
    if (!CredReadW(nom.c_str(), CRED_TYPE_GENERIC, 0, &cred)) return std::nullopt;
    std::optional<std::string> valeur;
    // An odd byte count cannot be UTF-16, and an empty blob counts as no secret.
    if (cred->CredentialBlobSize % sizeof(char16_t) == 0 && cred->CredentialBlobSize > 0) {
        std::u16string texte(cred->CredentialBlobSize / sizeof(char16_t), u'\0');
        std::memcpy(texte.data(), cred->CredentialBlob, cred->CredentialBlobSize);
        if (utf16_valide(texte)) valeur = utf16_vers_utf8(texte);
    }
    // The system's copy is wiped while it is still ours, so before CredFree.
    SecureZeroMemory(cred->CredentialBlob, cred->CredentialBlobSize);
    CredFree(cred);
    if (valeur && valeur->empty()) return std::nullopt;
    return valeur;
}

}  // namespace tolvex
