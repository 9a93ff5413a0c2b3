/*
 * Turns the argument list into start-up choices and does the housekeeping at both ends of a run.
 * lire_options fills OptionsLigne; demarrer then settles the first drive through
 * normaliser_lecteur or choisir_premier_lecteur, and lecteurs_a_analyser puts it ahead of the
 * others. citer_arguments prepares the same arguments for the elevated copy. finir_programme comes
 * last and does not return.
 */
#include "demarrage/options.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "commun/casse.hpp"
#include "commun/chemin.hpp"
#include "donnees/fichiers.hpp"
#include "donnees/reglages.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {

namespace {

bool trouver(const std::vector<std::string>& arguments, std::string_view nom) {
    return std::find(arguments.begin(), arguments.end(), nom) != arguments.end();
}

std::optional<std::string> valeur(const std::vector<std::string>& arguments, std::string_view nom) {
    const auto it = std::find(arguments.begin(), arguments.end(), nom);
    // The second test keeps the return below from reading past the end when the name is the last
    // argument.
    if (it == arguments.end() || it + 1 == arguments.end()) return std::nullopt;
    return *(it + 1);
}

}  // namespace

OptionsLigne lire_options(const std::vector<std::string>& a) {
    OptionsLigne o;
    o.demarrage = trouver(a, "--demarrage");
    o.sans_admin = trouver(a, "--sans-admin");
    o.demo = trouver(a, "--demo");
    o.capture = valeur(a, "--capture");
    o.onglet = valeur(a, "--onglet");
    o.explorer = valeur(a, "--explorer");
    o.langue = valeur(a, "--langue");
    o.lecteur = valeur(a, "--lecteur");
    return o;
}

std::string normaliser_lecteur(std::string_view v) {
    while (!v.empty() && (v.back() == '\\' || v.back() == ':')) v.remove_suffix(1);
    return majuscules(v) + ":";
}

std::string choisir_premier_lecteur(const std::optional<std::string>& option, const Reglages& reglages) {
    if (option) return normaliser_lecteur(*option);
    const std::vector<std::string> actifs = trier_lecteurs_actifs(reglages);
    return actifs.empty() ? std::string("C:") : actifs.front();
}

std::vector<std::string> citer_arguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> cites;
    cites.reserve(arguments.size());
    for (const std::string& a : arguments) cites.push_back(citer_argument_windows(a));
    return cites;
}

std::vector<std::string> lecteurs_a_analyser(std::vector<std::string> actifs, const std::string& lecteur) {
    std::stable_sort(actifs.begin(), actifs.end());
    // The match is exact, so lecteur must have the spelling of the list: with C: and D: active and
    // D: first, the result is D:, C:.
    std::erase(actifs, lecteur);
    actifs.insert(actifs.begin(), lecteur);
    return actifs;
}

void supprimer_ancien_executable() {
    const auto exe = chemin_executable();
    if (!exe) return;
    const std::string& chemin = exe.valeur();
    const auto barre = chemin.find_last_of('\\');
    // Without a backslash there is no folder to look in, so nothing is removed.
    if (barre == std::string::npos) return;
    std::error_code erreur;
    std::filesystem::remove(chemin_natif(joindre_chemin(chemin.substr(0, barre), "tolvex.ancien.exe")), erreur);
}

void finir_programme(int code) {
    // Held to the end: the process goes with them. Never both held
    // elsewhere, so the order cannot deadlock.
    verrou_donnees().lock();
    verrou_reglages().lock();
    // terminer_processus ends the process at once, so buffered output is written out before it.
    std::fflush(nullptr);
    terminer_processus(code);
}

}  // namespace tolvex
