#pragma once
// The History tab without a GUI: the chart series from the free-space
// points and the readings, the chart's geometry (scale, guide lines,
// threshold, point positions, day labels) and the analyses grid.
// Coordinates are the toolkit's points, y growing downwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "donnees/enregistrements.hpp"

namespace tolvex {

struct PointCourbe {
    std::int64_t temps = 0;    // seconds since 1970-01-01 UTC
    std::uint64_t libre = 0;
    bool operator==(const PointCourbe&) const = default;
};

// The stored points whose date parses, in file order.
std::vector<PointCourbe> points_courbe(const std::vector<Point>& points);
// Those and the readings whose date parses, by time then free bytes
// (stable).
std::vector<PointCourbe> serie_courbe(const std::vector<Point>& points, const std::vector<Releve>& releves);

struct Rect {
    float gauche = 0, haut = 0, droite = 0, bas = 0;
    float largeur() const { return droite - gauche; }
    float hauteur() const { return bas - haut; }
};

struct Position {
    float x = 0, y = 0;
};

inline constexpr float hauteur_graphique = 220.0f;
inline constexpr float marge_trace_x = 44.0f;
inline constexpr float marge_trace_y = 18.0f;
inline constexpr float taille_etiquettes = 11.0f;

// The chart area moved in by 44 on the left and right, 18 at the top and bottom.
Rect zone_trace(const Rect& graphique);

struct Echelle {
    std::int64_t debut = 0, fin = 1;  // fin > debut
    double bas = 0, haut = 1;         // in Go
};

// Needs a series of at least one point; the threshold always lies inside,
// and haut > bas.
Echelle echelle_courbe(const std::vector<PointCourbe>& serie, double seuil_go);

// The height of a value in Go.
float hauteur_valeur(double go, const Rect& trace, const Echelle& echelle);

std::vector<Position> placer_points(const std::vector<PointCourbe>& serie, const Rect& trace, const Echelle& echelle);

// Day and month in the computer's time zone: "%d/%m" in French, "%m/%d" in
// English. Empty for a day outside years 0 to 9999.
std::string formater_jour(std::int64_t secondes_utc, bool en_anglais);
// The same at a given UTC offset in seconds.
std::string formater_jour(std::int64_t secondes_utc, std::int32_t decalage, bool en_anglais);

struct Guide {
    float y = 0;
    std::string texte;  // the value with no decimals, no unit
};

// Everything dessiner_courbe draws.
struct GeometrieCourbe {
    Rect graphique;
    Rect trace;
    Echelle echelle;
    std::vector<Guide> guides;  // bottom to top
    float y_seuil = 0;
    std::string libelle_seuil;
    std::vector<Position> positions;
    std::string jour_debut;
    std::string jour_fin;
};

// None with fewer than two points: the tab then shows only its sentence.
std::optional<GeometrieCourbe> geometrie_courbe(const std::vector<PointCourbe>& serie, double seuil_go,
                                                const Rect& graphique, bool en_anglais);

struct LigneAnalyse {
    std::string date;
    std::string libre;
    std::string duree;  // "12 s"
    bool operator==(const LigneAnalyse&) const = default;
};

// Newest first.
std::vector<LigneAnalyse> lignes_analyses(const std::vector<Releve>& releves, bool en_anglais);

struct TextesHistorique {
    std::string titre;       // "Espace libre sur C:"
    std::string attente;     // fewer than two points
    std::string analyses;
    std::vector<std::string> entetes;
};

TextesHistorique textes_historique(const std::string& lecteur, bool en_anglais);

}  // namespace tolvex
