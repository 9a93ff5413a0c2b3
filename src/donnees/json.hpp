#pragma once
// Strict JSON reading and writing of the records. A reading either yields the
// whole record or fails; writing gives pretty JSON indented by two spaces,
// keys in declared order, no final newline.
#include <string>
#include <string_view>

#include "commun/resultat.hpp"
#include "donnees/enregistrements.hpp"

namespace tolvex {

template <class T>
Resultat<T> lire_json(std::string_view texte);
// The same through the whole JSON value built first, as the other records
// are read; for Historique and Points only, which lire_json reads straight
// into the record. Needs many times the text's size in memory.
template <class T>
Resultat<T> lire_json_par_valeur(std::string_view texte);
// Fails when a number of the record is not finite: the JSON form has no
// NaN or infinity, and the written file would no longer read.
template <class T>
Resultat<std::string> serialiser_json(const T& valeur);
// The same for a record known to hold finite numbers only; throws
// std::invalid_argument otherwise.
template <class T>
std::string ecrire_json(const T& valeur);

// Defined for: Coupable, Action, FichierPerso, FichierBase (read only),
// ReglageLecteur, Reglages, Releve, Historique, Points.

}  // namespace tolvex
