/*
 * Scope guards over the file system and the environment: each constructor makes its change and
 * each destructor undoes it. Where a variable names a folder made here, the folder is declared
 * first, so that the variable is restored before the folder goes. The environment belongs to the
 * whole process, so a value set here is seen by every thread until the guard ends.
 */
#pragma once
// A fresh folder for one test, removed at the end, and environment
// variables put back as they were.
#include <atomic>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "commun/environnement.hpp"

namespace tolvex::test {

class DossierTemp {
public:
    DossierTemp() {
        std::random_device alea;
        chemin_ = std::filesystem::temp_directory_path() /
                  ("tolvex-test-" + std::to_string(alea()) + "-" + std::to_string(compteur_++));
        std::filesystem::create_directories(chemin_);
    }
    ~DossierTemp() {
        std::error_code ec;
        // A test may have taken rights away from the folder, which would stop the removal. The
        // error code keeps both calls from throwing out of the destructor.
        std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(chemin_, ec);
    }
    DossierTemp(const DossierTemp&) = delete;
    DossierTemp& operator=(const DossierTemp&) = delete;

    const std::filesystem::path& natif() const { return chemin_; }
    // The native path as a UTF-8 text, which the program's paths accept.
    std::string texte() const {
        const auto u = chemin_.u8string();
        return std::string(u.begin(), u.end());
    }

private:
    std::filesystem::path chemin_;
    static inline std::atomic<int> compteur_{0};
};

class VariableTemp {
public:
    // nom_ is declared before avant_ and so is filled first; the old value must be read through
    // the member, as nom has been moved from.
    VariableTemp(std::string nom, std::optional<std::string> valeur) : nom_(std::move(nom)), avant_(lire_variable(nom_)) {
        appliquer(valeur);
    }
    ~VariableTemp() { appliquer(avant_); }
    VariableTemp(const VariableTemp&) = delete;
    VariableTemp& operator=(const VariableTemp&) = delete;

private:
    void appliquer(const std::optional<std::string>& v) {
        if (v)
            definir_variable(nom_, *v);
        else
            effacer_variable(nom_);
    }
    std::string nom_;
    std::optional<std::string> avant_;
};

}  // namespace tolvex::test
