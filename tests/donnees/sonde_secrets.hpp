#pragma once
// Platform side of the secret tests.
#include <optional>
#include <string>
#include <string_view>

namespace tolvex::test {

// Why the credential store cannot be reached here, or nothing when it can.
std::optional<std::string> raison_sans_coffre();
// Stores an empty value under the key, bypassing ecrire_secret.
bool ecrire_secret_vide_brut(std::string_view cle);

}  // namespace tolvex::test
