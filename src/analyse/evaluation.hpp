#pragma once
// The catalogue measured against one drive: one status per resolved path,
// netted of the culprits nested inside it, sorted by state then net size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "donnees/catalogue.hpp"
#include "donnees/enregistrements.hpp"
#include "scan/scanner.hpp"

namespace tolvex {

enum class Etat : std::uint8_t { ANettoyer = 0, GrosInfo = 1, Ok = 2, Absent = 3, FaussePiste = 4 };

struct EtatCoupable {
    Coupable coupable;
    std::string chemin;
    std::vector<std::string> exclus;  // lower case
    std::uint64_t taille = 0;
    std::uint64_t taille_nette = 0;
    Etat etat = Etat::Absent;
};

std::vector<EtatCoupable> evaluer_coupables(const Catalogue& catalogue, const Noeud& arbre, std::string_view lecteur);
// Nets every found status of the outermost found statuses strictly below
// it: sets taille_nette and exclus from chemin and taille, in list order.
void compenser_imbriques(std::vector<EtatCoupable>& etats);
bool est_chemin_couvert(const std::vector<EtatCoupable>& etats, std::string_view chemin);
// est_chemin_couvert with the paths of the statuses lower-cased and sorted
// once, for the lists that ask it of every row.
class Couverture {
public:
    Couverture() = default;
    Couverture(const std::vector<EtatCoupable>& etats);  // NOLINT: stands for the list it indexes
    bool couvre(std::string_view chemin) const;

private:
    std::vector<std::string> chemins_;  // lower case, not empty, sorted
};

std::vector<const EtatCoupable*> coupables_a_nettoyer(const std::vector<EtatCoupable>& etats);

}  // namespace tolvex
