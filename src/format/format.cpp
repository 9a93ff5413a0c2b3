/*
 * Turns byte counts, changes, thresholds, counts and dates into French or English display text,
 * and masks personal details in demo mode. The overloads that take a flag do the work; the short
 * ones at the end load the shared flag and pass it down. Decimal numbers go through fixe, which
 * writes a point whatever the locale, and formater_decimale then swaps it for the French comma.
 */
#include "format/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "commun/environnement.hpp"
#include "commun/texte.hpp"
#include "commun/utf.hpp"
#include "systeme/drapeaux.hpp"

namespace tolvex {

namespace {

constexpr double octets_par_go = 1073741824.0;
constexpr double octets_par_mo = 1048576.0;
constexpr std::string_view insecable = "\u00A0";
constexpr std::string_view insecable_fine = "\u202F";
constexpr std::string_view moins = "\u2212";

// std::to_chars gives the exactly rounded decimal (an exact tie to even) on
// every platform, unlike some C runtimes' printf.
std::string fixe(double valeur, int decimales) {
    // The largest double has 309 digits before the point, so sign, point and the one decimal used
    // here fit with room to spare.
    char tampon[400];
    auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur,
                                       std::chars_format::fixed, decimales);
    if (erreur != std::errc()) return {};
    return std::string(tampon, fin);
}

std::string_view unite_go(bool en_anglais) { return en_anglais ? "GB" : "Go"; }

std::size_t compter_scalaires(std::string_view texte) {
    std::size_t n = 0;
    // decoder_utf8 moves pos forward itself; the loop ends only because of that.
    for (std::size_t pos = 0; pos < texte.size(); ++n) decoder_utf8(texte, pos);
    return n;
}

}  // namespace

std::string formater_decimale(double valeur, bool en_anglais) {
    std::string texte = fixe(valeur, 1);
    if (!en_anglais) {
        for (char& c : texte)
            if (c == '.') c = ',';
    }
    return texte;
}

std::string formater_taille(std::uint64_t octets, bool en_anglais) {
    const double g = static_cast<double>(octets) / octets_par_go;
    std::string texte;
    // The unrounded value picks the form: 1610612736 bytes are 1.5, shown as "1,5 Go", while
    // 52428800 bytes are about 0.049 and fall through to "50 Mo".
    if (g >= 100.0) {
        texte = fixe(g, 0);
    } else if (g >= 0.1) {
        texte = formater_decimale(g, en_anglais);
    } else {
        texte = fixe(static_cast<double>(octets) / octets_par_mo, 0);
        texte += insecable;
        texte += en_anglais ? "MB" : "Mo";
        return texte;
    }
    texte += insecable;
    texte += unite_go(en_anglais);
    return texte;
}

std::string formater_ecart(std::int64_t delta, bool en_anglais) {
    const double g = static_cast<double>(delta) / octets_par_go;
    // What passes this test rounds to at least 0.1, so a signed zero such as "+0,0" is never
    // shown.
    if (std::fabs(g) < 0.05) return "=";
    // The sign is written here and the number taken without its own, since to_chars would put an
    // ASCII hyphen instead of U+2212.
    std::string texte(g > 0 ? std::string_view("+") : moins);
    texte += formater_decimale(std::fabs(g), en_anglais);
    texte += insecable;
    texte += unite_go(en_anglais);
    return texte;
}

std::string formater_go(double go, bool en_anglais) {
    // A whole threshold drops its decimal: 20 gives "20 Go", 2.5 gives "2,5 Go".
    std::string texte = std::trunc(go) == go ? fixe(go, 0) : formater_decimale(go, en_anglais);
    texte += insecable;
    texte += unite_go(en_anglais);
    return texte;
}

std::string separer_milliers(std::uint64_t n, bool en_anglais) {
    const std::string chiffres = std::to_string(n);
    const std::string_view separateur = en_anglais ? std::string_view(",") : insecable_fine;
    std::string texte;
    for (std::size_t i = 0; i < chiffres.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 is cut before i
        // = 1 and i = 4. The test on i keeps "123" from starting with one.
        if (i > 0 && (chiffres.size() - i) % 3 == 0) texte += separateur;
        texte += chiffres[i];
    }
    return texte;
}

std::string formater_date(const DateLocale& date, bool en_anglais) {
    const std::tm t = vers_tm(date);
    const int annee = t.tm_year + 1900, mois = t.tm_mon + 1;
    char tampon[64];
    if (en_anglais)
        std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02d %02d:%02d", annee, mois, t.tm_mday,
                      t.tm_hour, t.tm_min);
    else
        std::snprintf(tampon, sizeof tampon, "%02d/%02d/%04d \u00E0 %02d:%02d", t.tm_mday, mois,
                      annee, t.tm_hour, t.tm_min);
    return tampon;
}

std::string masquer_texte(std::string texte, bool demo) {
    if (!demo) return texte;
    const std::string profil = lire_variable("USERPROFILE").value_or("");
    const std::string nom = lire_variable("USERNAME").value_or("");
    // The profile path goes first: it usually contains the user name, and would no longer match
    // once that was replaced.
    remplacer_tout(texte, profil, "C:\\Users\\Pimo");
    // A name of one or two characters would also hit inside ordinary words. Characters are
    // counted, not bytes, as an accented letter takes two bytes in UTF-8.
    if (compter_scalaires(nom) >= 3) remplacer_tout(texte, nom, "Pimo");

    const std::string regles = lire_variable("TOLVEX_MASQUER").value_or("");
    std::size_t debut = 0;
    while (debut <= regles.size()) {
        std::size_t fin = regles.find(';', debut);
        if (fin == std::string::npos) fin = regles.size();
        const std::string_view regle(regles.data() + debut, fin - debut);
        const std::size_t fleche = regle.find("=>");
        // Rules read "old=>new", separated by ";", and apply in order, each to the text the
        // earlier ones left. One without an arrow or with nothing before it is skipped; nothing
        // after the arrow erases the match.
        if (fleche != std::string_view::npos && fleche > 0)
            remplacer_tout(texte, regle.substr(0, fleche), regle.substr(fleche + 2));
        debut = fin + 1;
    }
    return texte;
}

// One load per call, so that a flag changed meanwhile cannot give a text half in each language.
std::string formater_decimale(double valeur) { return formater_decimale(valeur, anglais.load()); }
std::string formater_taille(std::uint64_t octets) { return formater_taille(octets, anglais.load()); }
std::string formater_ecart(std::int64_t delta) { return formater_ecart(delta, anglais.load()); }
std::string formater_go(double go) { return formater_go(go, anglais.load()); }
std::string separer_milliers(std::uint64_t n) { return separer_milliers(n, anglais.load()); }
std::string formater_date(const DateLocale& date) { return formater_date(date, anglais.load()); }
std::string masquer_texte(std::string texte) { return masquer_texte(std::move(texte), mode_demo.load()); }

}  // namespace tolvex
