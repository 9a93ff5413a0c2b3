#include "ui/vue_historique.hpp"

#include <algorithm>
#include <charconv>

#include "commun/date.hpp"
#include "format/format.hpp"
#include "ui/traduire.hpp"
#include "ui/vue_croissance.hpp"

namespace tolvex {

namespace {

constexpr double octets_par_go = 1073741824.0;

// std::to_chars rounds exactly (a tie to even) on every platform, unlike
// some C runtimes' printf.
std::string sans_decimales(double valeur) {
    char tampon[400];
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::fixed, 0);
    if (erreur != std::errc()) return {};
    return std::string(tampon, fin);
}

double en_go(std::uint64_t octets) { return static_cast<double>(octets) / octets_par_go; }

// Years 0 to 9999, and a day of margin on each side for the UTC offset.
const std::int64_t premier_jour = jours_depuis_civil(0, 1, 1);
const std::int64_t dernier_jour = jours_depuis_civil(9999, 12, 31);

bool hors_calendrier(std::int64_t secondes) {
    return secondes < (premier_jour - 1) * 86400 || secondes >= (dernier_jour + 2) * 86400;
}

}  // namespace

std::vector<PointCourbe> points_courbe(const std::vector<Point>& points) {
    std::vector<PointCourbe> serie;
    serie.reserve(points.size());
    for (const auto& [date, libre] : points)
        if (const auto d = lire_rfc3339(date)) serie.push_back({d->secondes, libre});
    return serie;
}

std::vector<PointCourbe> serie_courbe(const std::vector<Point>& points, const std::vector<Releve>& releves) {
    std::vector<PointCourbe> serie = points_courbe(points);
    for (const Releve& r : releves)
        if (const auto d = lire_rfc3339(r.date)) serie.push_back({d->secondes, r.libre});
    std::stable_sort(serie.begin(), serie.end(), [](const PointCourbe& a, const PointCourbe& b) {
        if (a.temps != b.temps) return a.temps < b.temps;
        return a.libre < b.libre;
    });
    return serie;
}

Rect zone_trace(const Rect& g) {
    return {g.gauche + marge_trace_x, g.haut + marge_trace_y, g.droite - marge_trace_x, g.bas - marge_trace_y};
}

Echelle echelle_courbe(const std::vector<PointCourbe>& serie, double seuil_go) {
    Echelle e;
    e.debut = serie.front().temps;
    e.fin = std::max(e.debut + 1, serie.back().temps);
    double plus_grand = seuil_go, plus_petit = seuil_go;
    for (const PointCourbe& p : serie) {
        plus_grand = std::max(plus_grand, en_go(p.libre));
        plus_petit = std::min(plus_petit, en_go(p.libre));
    }
    e.haut = 1.1 * plus_grand;
    e.bas = 0.85 * plus_petit;
    // Only 0 everywhere gives an empty span: widened, the line lies flat on
    // the bottom instead of dividing by zero.
    if (!(e.haut > e.bas)) e.haut = e.bas + 1;
    return e;
}

float hauteur_valeur(double go, const Rect& trace, const Echelle& e) {
    return trace.bas - static_cast<float>((go - e.bas) / (e.haut - e.bas)) * trace.hauteur();
}

std::vector<Position> placer_points(const std::vector<PointCourbe>& serie, const Rect& trace, const Echelle& e) {
    std::vector<Position> positions;
    positions.reserve(serie.size());
    const auto duree = static_cast<float>(e.fin - e.debut);
    for (const PointCourbe& p : serie) {
        const float fx = static_cast<float>(p.temps - e.debut) / duree;
        const auto fy = static_cast<float>((en_go(p.libre) - e.bas) / (e.haut - e.bas));
        positions.push_back({trace.gauche + fx * trace.largeur(), trace.bas - fy * trace.hauteur()});
    }
    return positions;
}

std::string formater_jour(std::int64_t secondes_utc, std::int32_t decalage, bool en) {
    if (hors_calendrier(secondes_utc)) return {};
    const std::tm tm = vers_tm(DateLocale{secondes_utc, 0, decalage});
    const int annee = tm.tm_year + 1900;
    if (annee < 0 || annee > 9999) return {};
    const int jour = tm.tm_mday, mois = tm.tm_mon + 1;
    return en ? fmt::format("{:02}/{:02}", mois, jour) : fmt::format("{:02}/{:02}", jour, mois);
}

std::string formater_jour(std::int64_t secondes_utc, bool en) {
    if (hors_calendrier(secondes_utc)) return {};
    return formater_jour(secondes_utc, decalage_local(secondes_utc), en);
}

std::optional<GeometrieCourbe> geometrie_courbe(const std::vector<PointCourbe>& serie, double seuil_go,
                                                const Rect& graphique, bool en) {
    if (serie.size() < 2) return std::nullopt;
    GeometrieCourbe g;
    g.graphique = graphique;
    g.trace = zone_trace(graphique);
    g.echelle = echelle_courbe(serie, seuil_go);
    for (int k = 0; k <= 4; ++k) {
        const double v = g.echelle.bas + (g.echelle.haut - g.echelle.bas) * 0.25 * k;
        g.guides.push_back({hauteur_valeur(v, g.trace, g.echelle), sans_decimales(v)});
    }
    g.y_seuil = hauteur_valeur(seuil_go, g.trace, g.echelle);
    g.libelle_seuil = en ? "alert threshold" : "seuil d'alerte";
    g.positions = placer_points(serie, g.trace, g.echelle);
    g.jour_debut = formater_jour(g.echelle.debut, en);
    g.jour_fin = formater_jour(g.echelle.fin, en);
    return g;
}

std::vector<LigneAnalyse> lignes_analyses(const std::vector<Releve>& releves, bool en) {
    std::vector<LigneAnalyse> lignes;
    lignes.reserve(releves.size());
    for (auto it = releves.rbegin(); it != releves.rend(); ++it)
        lignes.push_back({texte_date_releve(it->date, en), formater_taille(it->libre, en),
                          sans_decimales(it->duree_s) + " s"});
    return lignes;
}

TextesHistorique textes_historique(const std::string& lecteur, bool en) {
    TextesHistorique t;
    t.titre = traduire(en, "Free space on {}", "Espace libre sur {}", lecteur);
    t.attente = en ? "The curve builds up from the readings (at most one every 6 hours, while the PC is on)."
                   : "La courbe se dessine au fil des relevés (un toutes les 6 heures au plus, PC allumé).";
    t.analyses = "Analyses";
    t.entetes = {"Date", en ? "Free space" : "Espace libre", en ? "Duration" : "Durée"};
    return t;
}

}  // namespace tolvex
