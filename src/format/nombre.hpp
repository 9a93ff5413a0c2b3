#pragma once
// The text of a number field and what a typed text gives. No GUI here: the
// field's drawing (ui/champ_nombre.hpp) stays thin over these.
#include <optional>
#include <string>
#include <string_view>

namespace tolvex {

// What a field holds: its range, whole numbers or one decimal, and the unit
// shown after the value (" Go", " j"; may be empty).
struct FormeNombre {
    double min = 0;
    double max = 0;
    bool entier = true;
    std::string_view suffixe;
};

// The value as the field shows it while typing: whole, or with one decimal
// and a comma in French; no unit. A value out of the field's range (read
// from a file) shows as the nearest bound.
std::string texte_nombre(double valeur, const FormeNombre& forme, bool en_anglais);

// The value of a typed text, rounded to what the field holds (a half away
// from zero) and kept in its range; a negative one gives the minimum.
// In French "," and "." are both decimal marks and a blank groups
// thousands ("1 000"); in English "." is the decimal mark and "," groups
// thousands ("1,000"). Blanks around the number and the field's own unit
// after it are ignored, and an exponent is read. Nothing when the text is
// not a number (empty, letters, an expression, a grouping mark not
// followed by groups of three digits) or too large to be finite: the field
// then keeps its value.
std::optional<double> lire_nombre(std::string_view saisie, const FormeNombre& forme, bool en_anglais);

}  // namespace tolvex
