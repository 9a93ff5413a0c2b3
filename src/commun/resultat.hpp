#pragma once
// The outcome of an operation that can fail: a value, or a message text
// meant for the user (or dropped by the caller).
#include <string>
#include <utility>
#include <variant>

namespace tolvex {

struct Erreur {
    std::string message;
};

template <class T>
class [[nodiscard]] Resultat {
public:
    Resultat(T valeur) : etat_(std::move(valeur)) {}
    Resultat(Erreur erreur) : etat_(std::move(erreur)) {}

    bool ok() const { return etat_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& valeur() & { return std::get<0>(etat_); }
    const T& valeur() const& { return std::get<0>(etat_); }
    T&& valeur() && { return std::get<0>(std::move(etat_)); }
    const std::string& erreur() const { return std::get<1>(etat_).message; }

private:
    std::variant<T, Erreur> etat_;
};

template <>
class [[nodiscard]] Resultat<void> {
public:
    Resultat() = default;
    Resultat(Erreur erreur) : erreur_(std::move(erreur.message)), echec_(true) {}

    bool ok() const { return !echec_; }
    explicit operator bool() const { return ok(); }
    const std::string& erreur() const { return erreur_; }

private:
    std::string erreur_;
    bool echec_ = false;
};

}  // namespace tolvex
