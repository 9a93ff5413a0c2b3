#pragma once
// What the window frame shows, worked out without a GUI: the top bar's
// free-space figures, usage bar and analysis block, the tab labels, the
// drive selector and the no-analysis card. Texts are not masked here; the
// drawing code passes them through the text styles.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyse/evaluation.hpp"
#include "commun/date.hpp"
#include "donnees/enregistrements.hpp"
#include "theme/palette.hpp"

namespace tolvex {

struct VueEspace {
    std::string titre;       // "ESPACE LIBRE SUR C:"
    std::string libre_go;    // whole GiB, rounded
    bool alerte = false;     // the free GiB rounded down is below the threshold
    theme::Couleur couleur_libre;
    std::string unite;       // "Go libres"
    std::string sur;         // "sur 465 Go · alerte sous 46 Go"
    double fraction = 0;     // used part of the bar, 0..1
    theme::Couleur couleur_barre;
    std::optional<double> marqueur;  // threshold line, 0..1 of the bar; none when the total is 0
    std::string occupes;     // "419 Go occupés (90 %)"
};

VueEspace vue_espace(std::string_view lecteur, std::uint64_t libre, std::uint64_t total, std::uint64_t seuil_go,
                     bool en_anglais);

// The bar's width: what the row has left after the space, less 300, at least 160.
float largeur_barre(float disponible);

// What the analysis block needs of the shared state.
struct EntreeBlocAnalyse {
    bool en_cours = false;
    std::string lecteur_en_cours;
    std::uint64_t fichiers = 0;
    std::uint64_t octets = 0;
    std::size_t en_attente = 0;
    std::string lecteur;
    struct Derniere {
        DateLocale date;
        std::chrono::nanoseconds duree{0};
        std::uint64_t illisibles = 0;
    };
    std::optional<Derniere> derniere;  // the selected drive's analysis
    bool admin = false;
    bool demo = false;
};

struct VueBlocAnalyse {
    bool en_cours = false;
    // While an analysis runs: "Arrêter", the spinner, then these two lines.
    std::string bouton_arreter;
    std::string titre;
    std::string compteurs;
    // Otherwise.
    std::string bouton_analyser;
    std::string derniere;
    std::optional<std::string> illisibles;
    std::optional<std::string> sans_droits;  // in #8A5A0B
};

VueBlocAnalyse vue_bloc_analyse(const EntreeBlocAnalyse& entree, bool en_anglais);

std::size_t compter_a_nettoyer(const std::vector<EtatCoupable>& etats);
// The six labels in tab order; the Overview's carries the count when above 0.
std::vector<std::string> libelles_onglets(std::size_t a_nettoyer, bool en_anglais);

// The selector's drives: the active letters, plus the selected drive when
// it is not among them (exact comparison), in ascending byte order. The
// selector shows only with two drives or more.
std::vector<std::string> lecteurs_selecteur(const Reglages& reglages, std::string_view lecteur);

struct VueBoutonLecteur {
    std::string texte;  // "C:  120 Go", two blanks
    bool choisi = false;
    bool alerte = false;
    bool gras = false;
    theme::Couleur fond;
    theme::Couleur encre;
};

VueBoutonLecteur vue_bouton_lecteur(std::string_view lettre, std::string_view lecteur, std::uint64_t libre,
                                    std::uint64_t seuil_go, bool en_anglais);

// How the drive selector fits in the space the tabs leave on their row:
// its buttons when they fit, otherwise one drop-down of the same drives,
// without the label when even that is too wide. Never wider than place.
struct PlaceSelecteur {
    bool liste = false;
    bool etiquette = true;
    float largeur = 0;  // of the buttons with their spacing, or of the drop-down
};

PlaceSelecteur placer_selecteur(float place, float etiquette, float boutons, float liste, float liste_min,
                                float espacement);

struct VueSansAnalyse {
    std::string titre;  // bold
    std::string texte;
};

VueSansAnalyse vue_sans_analyse(std::string_view lecteur, bool occupe, bool en_anglais);

// The start tab of --onglet, any letter case; 0 for anything else.
std::uint8_t choisir_onglet_depart(std::string_view nom);

}  // namespace tolvex
