/*
 * Turns byte counts, analysis state and settings into the texts, colours and proportions of the
 * window frame, working from the arguments alone and keeping nothing between calls. The free-space
 * block and the drive buttons apply the same alert rule, whole GiB rounded down against the
 * threshold, so they change colour at the same point. The tab labels and the start-tab lookup
 * share one numbering and have to be changed together. The language is passed in on each call, so
 * a view holds texts of one language and must be made again when it changes.
 */
#include "ui/vue_cadre.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/traduire.hpp"

#include "commun/casse.hpp"
#include "format/format.hpp"
#include "systeme/systeme.hpp"

namespace tolvex {

namespace {

constexpr double gio = 1073741824.0;  // 2^30

double limiter(double x) { return std::clamp(x, 0.0, 1.0); }

// Rounds down before comparing: with a threshold of 46, 46.0 GiB free is no alert and 45.9 GiB is
// one. The figure vue_espace displays is rounded to the nearest instead, so 45.6 GiB reads "46"
// while the alert is on.
bool en_alerte(std::uint64_t libre, std::uint64_t seuil_go) {
    return static_cast<std::uint64_t>(std::floor(static_cast<double>(libre) / gio)) < seuil_go;
}

}  // namespace

VueEspace vue_espace(std::string_view lecteur, std::uint64_t libre, std::uint64_t total, std::uint64_t seuil_go,
                     bool en_anglais) {
    VueEspace v;
    const double libre_go = static_cast<double>(libre) / gio;
    v.titre = traduire(en_anglais, "FREE SPACE ON {}", "ESPACE LIBRE SUR {}", lecteur);
    v.libre_go = fmt::format("{:.0f}", libre_go);
    v.alerte = en_alerte(libre, seuil_go);
    v.couleur_libre = v.alerte ? theme::danger : theme::encre;
    v.unite = en_anglais ? "GB free" : "Go libres";
    v.sur = traduire(en_anglais, "of {} · alert below {} GB", "sur {} · alerte sous {} Go",
                        formater_taille(total, en_anglais), seuil_go);
    // A total of 0 counts as nothing used, which avoids dividing by zero.
    const double utilise = total == 0 ? 0.0 : 1.0 - static_cast<double>(libre) / static_cast<double>(total);
    v.fraction = limiter(utilise);
    v.couleur_barre = v.alerte ? theme::danger : theme::sombre;
    // The bar fills with used space, so the threshold sits where the free part would equal it: 46
    // GiB out of 465 puts the line at about 0.90. A threshold above the total is held at 0.
    if (total != 0)
        v.marqueur = limiter(1.0 - static_cast<double>(seuil_go) * gio / static_cast<double>(total));
    // The subtraction is unsigned and would wrap to a huge size if the free count exceeded the
    // total.
    const std::uint64_t occupes = libre > total ? 0 : total - libre;
    v.occupes = traduire(en_anglais, "{} used ({:.0f}%)", "{} occupés ({:.0f} %)",
                            formater_taille(occupes, en_anglais), utilise * 100.0);
    return v;
}

// A width of 1000 gives 700. Below 460 the minimum takes over, so 400 gives 160 rather than 100.
float largeur_barre(float disponible) { return std::max(disponible - 300.0f, 160.0f); }

VueBlocAnalyse vue_bloc_analyse(const EntreeBlocAnalyse& e, bool en_anglais) {
    VueBlocAnalyse v;
    v.en_cours = e.en_cours;
    // A running analysis fills its own fields and returns at once, leaving the button to analyse,
    // the last result and both warnings empty. The drawing code can tell the two cases apart by
    // en_cours.
    if (e.en_cours) {
        v.bouton_arreter = en_anglais ? "Stop" : "Arrêter";
        v.titre = traduire(en_anglais, "Analysing {}…", "Analyse de {} en cours…", e.lecteur_en_cours);
        // Carries its own leading separator, so the counters line ends cleanly when no drive
        // waits.
        const std::string attente =
            e.en_attente >= 1
                ? traduire(en_anglais, " · {} drive(s) waiting", " · {} lecteur(s) en attente", e.en_attente)
                : std::string();
        v.compteurs = traduire(en_anglais, "{} files · {}{}", "{} fichiers · {}{}",
                                  separer_milliers(e.fichiers, en_anglais), formater_taille(e.octets, en_anglais),
                                  attente);
        return v;
    }
    v.bouton_analyser = traduire(en_anglais, "Analyse {}", "Analyser {}", e.lecteur);
    if (e.derniere) {
        // The duration is counted in nanoseconds: 95,400,000,000 becomes 95.4, shown as "95 s".
        const double secondes = static_cast<double>(e.derniere->duree.count()) / 1e9;
        v.derniere = traduire(en_anglais, "Last analysis: {}, in {:.0f} s", "Dernière analyse : {}, en {:.0f} s",
                                 formater_date(e.derniere->date, en_anglais), secondes);
        if (e.derniere->illisibles > 0 && !e.demo)
            v.illisibles = traduire(en_anglais, "{} unreadable folders", "{} dossiers illisibles",
                                       separer_milliers(e.derniere->illisibles, en_anglais));
    } else {
        v.derniere = en_anglais ? "No analysis yet" : "Aucune analyse pour l'instant";
    }
    // Independent of the last analysis, so it can also appear beside "No analysis yet". Demo mode
    // hides it, as it does the unreadable folders.
    if (!e.admin && !e.demo)
        v.sans_droits = en_anglais ? "No administrator rights: protected folders not read"
                                   : "Sans droits administrateur : dossiers protégés non lus";
    return v;
}

std::size_t compter_a_nettoyer(const std::vector<EtatCoupable>& etats) {
    return static_cast<std::size_t>(
        std::count_if(etats.begin(), etats.end(), [](const EtatCoupable& e) { return e.etat == Etat::ANettoyer; }));
}

std::vector<std::string> libelles_onglets(std::size_t a_nettoyer, bool en_anglais) {
    std::string bilan = en_anglais ? "Overview" : "Bilan";
    if (a_nettoyer > 0) bilan = fmt::format("{} ({})", bilan, a_nettoyer);
    // The positions are the tab numbers choisir_onglet_depart returns, from 0 for the Overview to
    // 5 for the settings.
    return {bilan,
            en_anglais ? "What grew" : "Ce qui a grossi",
            "Explorer",
            en_anglais ? "Catalog" : "Catalogue",
            en_anglais ? "History" : "Historique",
            en_anglais ? "Settings" : "Réglages"};
}

std::vector<std::string> lecteurs_selecteur(const Reglages& reglages, std::string_view lecteur) {
    std::vector<std::string> liste = lecteurs_actifs(reglages.lecteurs);
    std::sort(liste.begin(), liste.end());
    // The selected drive stays in the selector even when the settings no longer list it: with C
    // and E active and D selected, the result is C, D, E.
    if (std::find(liste.begin(), liste.end(), lecteur) == liste.end()) {
        liste.emplace_back(lecteur);
        std::sort(liste.begin(), liste.end());
    }
    return liste;
}

VueBoutonLecteur vue_bouton_lecteur(std::string_view lettre, std::string_view lecteur, std::uint64_t libre,
                                    std::uint64_t seuil_go, bool en_anglais) {
    VueBoutonLecteur v;
    // The same rounded-down figure is shown and compared, so 45.6 GiB reads "45" here and the text
    // agrees with the alert.
    const auto go = static_cast<std::uint64_t>(std::floor(static_cast<double>(libre) / gio));
    v.texte = traduire(en_anglais, "{}  {} GB", "{}  {} Go", lettre, go);
    v.choisi = lettre == lecteur;
    v.alerte = go < seuil_go;
    v.gras = v.choisi;
    // The chosen button shows an alert by its background, since its text is white; the others keep
    // the neutral background and show it by the text colour.
    if (v.choisi) {
        v.encre = theme::blanc;
        v.fond = v.alerte ? theme::danger : theme::sombre;
    } else {
        v.fond = theme::neutre;
        v.encre = v.alerte ? theme::danger : theme::encre;
    }
    return v;
}

PlaceSelecteur placer_selecteur(float place, float etiquette, float boutons, float liste, float liste_min,
                                float espacement) {
    // With place 300, label 60 and spacing 10, 230 remain. Buttons of 200 fit. Buttons of 400 give
    // way to a list, and one of 250 with a minimum of 120 is cut to 230. With place 150 only 80
    // remain, so the label goes and the list takes 150.
    const float reste = place - etiquette - espacement;
    if (boutons <= reste) return {false, true, boutons};
    // A list naturally narrower than the minimum needs just its own width to keep the label.
    if (std::min(liste, liste_min) <= reste) return {true, true, std::min(liste, reste)};
    return {true, false, std::max(0.0f, std::min(liste, place))};
}

VueSansAnalyse vue_sans_analyse(std::string_view lecteur, bool occupe, bool en_anglais) {
    if (occupe)
        return {traduire(en_anglais, "Analysis of {} running or waiting", "Analyse de {} en cours ou en attente",
                            lecteur),
                en_anglais ? "Usually one to two minutes per drive." : "Une à deux minutes par lecteur en général."};
    return {en_anglais ? "No analysis yet" : "Pas encore d'analyse",
            traduire(en_anglais, "Click \"Analyse {}\" at the top right.", "Lancez « Analyser {} » en haut à droite.",
                        lecteur)};
}

std::uint8_t choisir_onglet_depart(std::string_view nom) {
    const std::string n = minuscules(nom);
    if (n == "croissance") return 1;
    if (n == "explorer") return 2;
    if (n == "catalogue") return 3;
    if (n == "historique") return 4;
    // Accepted with or without the accent, as it may be typed either way on a command line.
    if (n == "reglages" || n == "réglages") return 5;
    return 0;
}

}  // namespace tolvex
