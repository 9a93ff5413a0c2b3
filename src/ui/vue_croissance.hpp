#pragma once
// The What grew tab without a GUI: the drop-down of earlier readings, the
// growth rows with their known/unknown tag, and the largest folders shown
// while the drive has fewer than two readings. Texts are not masked here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analyse/croissance.hpp"
#include "analyse/evaluation.hpp"
#include "donnees/enregistrements.hpp"
#include "ui/application.hpp"
#include "ui/vue_bilan.hpp"

namespace tolvex {

inline constexpr std::size_t max_plus_gros_dossiers = 20;

// A reading's date through formater_date, or the stored text when it does
// not parse.
std::string texte_date_releve(const std::string& date, bool en_anglais);

struct EntreeComparaison {
    std::size_t index = 0;
    std::string libelle;
    bool operator==(const EntreeComparaison&) const = default;
};

// Every reading but the last, newest first.
std::vector<EntreeComparaison> entrees_comparaison(const std::vector<Releve>& releves, bool en_anglais);

// An entry picked in the drop-down: when it is another reading, it becomes
// the compared one and the statuses and growth rows follow, the choice
// kept. True when it changed.
bool choisir_comparaison(Application& app, std::size_t index);

Pastille pastille_connu(bool en_anglais);
Pastille pastille_inconnu(bool en_anglais);

struct LigneHausse {
    std::string chemin;
    Pastille tag;
    bool connu = false;  // no add link then
    std::string avant;
    std::string maintenant;
    std::string hausse;
    std::uint64_t octets = 0;  // size now, for the add request
};

std::vector<LigneHausse> lignes_hausses(const std::vector<Hausse>& hausses, const Couverture& connus,
                                        bool en_anglais);

struct GrosDossier {
    std::string chemin;
    std::uint64_t octets = 0;
    bool operator==(const GrosDossier&) const = default;
};

// The folders two levels below the root in the last reading, largest
// first (equal sizes in path order), at most max_plus_gros_dossiers.
std::vector<GrosDossier> plus_gros_dossiers(const std::vector<Releve>& releves);

struct TextesCroissance {
    std::string comparer;
    std::string explication;
    std::string aucune_hausse;
    std::vector<std::string> entetes;  // five, the last empty
    std::string ajouter;
    std::string premiere_titre;
    std::string premiere_texte;
};

TextesCroissance textes_croissance(bool en_anglais);

}  // namespace tolvex
