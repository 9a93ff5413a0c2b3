#include "commun/environnement.hpp"

#include "commun/casse.hpp"

namespace tolvex {

std::optional<std::string> lire_variable_sans_casse(std::string_view nom) {
    if (auto v = lire_variable(nom)) return v;
    // Windows ignores case in variable names; elsewhere the names are
    // searched by hand, an exact name first.
    const auto variables = variables_environnement();
    const std::pair<std::string, std::string>* trouvee = nullptr;
    const std::string cle = majuscules(nom);
    for (const auto& var : variables) {
        if (var.first == nom) {
            trouvee = &var;
            break;
        }
        if (!trouvee && majuscules(var.first) == cle) trouvee = &var;
    }
    if (!trouvee) return std::nullopt;
    // The list gives values already converted, invalid units replaced: the
    // variable is read again under its own name so that they count.
    return lire_variable(trouvee->first);
}

}  // namespace tolvex
