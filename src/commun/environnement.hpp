#pragma once
// Environment variables, read as UTF-8 texts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvex {

// nullopt when unset or not valid Unicode.
std::optional<std::string> lire_variable(std::string_view nom);
// The same with the name's case ignored, as Windows ignores it: an exact
// name first, else the first that differs from it only in case.
std::optional<std::string> lire_variable_sans_casse(std::string_view nom);
void definir_variable(std::string_view nom, std::string_view valeur);
void effacer_variable(std::string_view nom);
// Every variable as (name, value), in the order the system gives them.
std::vector<std::pair<std::string, std::string>> variables_environnement();

// At start: outside Windows, USERPROFILE is set when unset to the
// Windows-style spelling of $HOME under the drive table, so that catalogue
// paths under %USERPROFILE% work. Nothing to do on Windows.
void preparer_environnement();

}  // namespace tolvex
