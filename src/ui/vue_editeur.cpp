#include "ui/vue_editeur.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>
#include <variant>

#include "commun/utf.hpp"
#include "format/format.hpp"
#include "ui/traduire.hpp"
#include "ui/vue_catalogue.hpp"

namespace tolvex {

namespace {

std::string formater_jour(const DateLocale& date, const char* motif) {
    const std::tm tm = vers_tm(date);
    char tampon[32];
    const std::size_t n = std::strftime(tampon, sizeof tampon, motif, &tm);
    return std::string(tampon, n);
}

Coupable copie_du_jour(Coupable c) {
    c.decouvert = date_du_jour(maintenant());
    return c;
}

}  // namespace

std::string date_du_jour(const DateLocale& aujourdhui) { return formater_jour(aujourdhui, "%Y-%m-%d"); }

Coupable coupable_vierge(const DateLocale& aujourdhui) {
    Coupable c;
    c.type = "dossier";
    c.seuil_go = 5.0;
    c.decouvert = date_du_jour(aujourdhui);
    return c;
}

double seuil_propose(std::uint64_t octets) {
    const double go = static_cast<double>(octets) / 1073741824.0;
    return std::round(std::max(0.6 * go, 1.0));
}

Coupable coupable_du_dossier(std::string_view chemin, std::uint64_t octets, const DateLocale& aujourdhui,
                             bool en_anglais) {
    Coupable c;
    const std::size_t barre = chemin.rfind('\\');
    c.nom = std::string(barre == std::string_view::npos ? chemin : chemin.substr(barre + 1));
    c.type = "dossier";
    c.chemin = std::string(chemin);
    c.seuil_go = seuil_propose(octets);
    c.decouvert = date_du_jour(aujourdhui);
    c.note = traduire(en_anglais, "{} on {}.", "{} le {}.", formater_taille(octets, en_anglais),
                      formater_jour(aujourdhui, en_anglais ? "%Y-%m-%d" : "%d/%m/%Y"));
    return c;
}

void ouvrir_editeur(Application& app, EtatEditeur etat, Coupable coupable) {
    app.editeur = etat;
    app.nom_ouvert = coupable.nom;
    app.note_ouverte = coupable.note;
    app.coupable_edite = std::move(coupable);
    app.erreur_editeur.reset();
}

void creer_coupable(Application& app) {
    ouvrir_editeur(app, {EtatEditeur::Mode::Nouveau}, coupable_vierge(maintenant()));
}

void preparer_coupable(Application& app, const std::string& chemin, std::uint64_t octets) {
    ouvrir_editeur(app, {EtatEditeur::Mode::Nouveau}, coupable_du_dossier(chemin, octets, maintenant(), anglais.load()));
}

void personnaliser_coupable(Application& app, const Coupable& base) {
    ouvrir_editeur(app, {EtatEditeur::Mode::Nouveau}, copie_du_jour(base));
}

void modifier_coupable(Application& app, std::size_t index) {
    // The index comes from a row drawn in the same frame; a stale one opens nothing.
    if (index >= app.catalogue.perso.size()) return;
    ouvrir_editeur(app, {EtatEditeur::Mode::Modification, index}, app.catalogue.perso[index]);
}

Action action_vierge(std::string_view cle) {
    if (cle == "supprimer") return Supprimer{};
    if (cle == "corbeille") return Corbeille{};
    if (cle == "dism") return Dism{};
    if (cle == "cargo-clean") return CargoClean{};
    if (cle == "cache-livraison") return CacheLivraison{};
    if (cle == "programme") return Programme{};
    if (cle == "powershell") return Powershell{};
    return Aucune{};
}

void choisir_action(Action& action, std::string_view cle) {
    if (cle != cle_action(action)) action = action_vierge(cle);
}

std::vector<std::string> decouper_arguments(std::string_view texte) {
    std::vector<std::string> args;
    std::string courant;
    std::size_t pos = 0;
    while (pos < texte.size()) {
        const std::size_t debut = pos;
        const char32_t c = decoder_utf8(texte, pos);
        if (est_blanc(c)) {
            if (!courant.empty()) args.push_back(std::move(courant));
            courant.clear();
        } else {
            courant.append(texte.substr(debut, pos - debut));
        }
    }
    if (!courant.empty()) args.push_back(std::move(courant));
    return args;
}

std::string normaliser_arguments(std::string_view texte) {
    std::string champ = joindre_arguments(decouper_arguments(texte));
    const std::string_view plein = sans_blancs(texte);
    if (!plein.empty() && plein.data() + plein.size() != texte.data() + texte.size()) champ += ' ';
    return champ;
}

std::string_view sans_blancs(std::string_view texte) {
    std::size_t debut = 0;
    std::size_t fin = 0;  // end of the last character that is not white space
    std::size_t pos = 0;
    bool vu = false;
    while (pos < texte.size()) {
        const std::size_t avant = pos;
        const char32_t c = decoder_utf8(texte, pos);
        if (est_blanc(c)) continue;
        if (!vu) debut = avant;
        vu = true;
        fin = pos;
    }
    return vu ? texte.substr(debut, fin - debut) : std::string_view{};
}

std::optional<std::string> verifier_coupable(const Coupable& c, bool en_anglais) {
    if (sans_blancs(c.nom).empty() || sans_blancs(c.chemin).empty())
        return en_anglais ? "Name and path are required." : "Le nom et le chemin sont obligatoires.";
    return std::nullopt;
}

bool enregistrer_editeur(Application& app) {
    if (!app.editeur.ouvert()) return false;
    if (auto erreur = verifier_coupable(app.coupable_edite, anglais.load())) {
        app.erreur_editeur = std::move(erreur);
        return false;
    }
    std::vector<Coupable>& perso = app.catalogue.perso;
    Coupable& c = app.coupable_edite;
    if (c.nom != app.nom_ouvert) c.nom_en.clear();
    if (c.note != app.note_ouverte) c.note_en.clear();
    const EtatEditeur etat = app.editeur;
    app.editeur = {};
    app.erreur_editeur.reset();
    // The removal keeps the index on the entry that was opened; past the
    // end it designates none, and the copy is added rather than lost.
    if (etat.mode == EtatEditeur::Mode::Modification && etat.index < perso.size())
        perso[etat.index] = std::move(app.coupable_edite);
    else
        perso.push_back(std::move(app.coupable_edite));
    app.coupable_edite = {};
    sauvegarder_catalogue(app);
    return true;
}

void fermer_editeur(Application& app) {
    app.editeur = {};
    app.coupable_edite = {};
    app.erreur_editeur.reset();
}

std::string nom_retrait(const Application& app) {
    if (!app.retrait || *app.retrait >= app.catalogue.perso.size()) return {};
    return app.catalogue.perso[*app.retrait].nom;
}

void confirmer_retrait(Application& app) {
    if (!app.retrait) return;
    const std::size_t i = *app.retrait;
    std::vector<Coupable>& perso = app.catalogue.perso;
    if (i < perso.size()) {
        perso.erase(perso.begin() + static_cast<std::ptrdiff_t>(i));
        EtatEditeur& e = app.editeur;
        if (e.mode == EtatEditeur::Mode::Modification) {
            if (e.index == i)
                e = {EtatEditeur::Mode::Nouveau};
            else if (e.index > i)
                --e.index;
        }
    }
    app.retrait.reset();
    sauvegarder_catalogue(app);
}

void annuler_retrait(Application& app) { app.retrait.reset(); }

TextesEditeur textes_editeur(const EtatEditeur& etat, bool en) {
    TextesEditeur t;
    if (etat.mode == EtatEditeur::Mode::Modification)
        t.titre = en ? "Edit culprit" : "Modifier le coupable";
    else
        t.titre = en ? "New culprit" : "Nouveau coupable";
    t.nom = en ? "Name" : "Nom";
    t.type = "Type";
    t.chemin = en ? "Path" : "Chemin";
    t.note_chemin = en ? "%LOCALAPPDATA%, %USERPROFILE%... and * wildcards allowed"
                       : "%LOCALAPPDATA%, %USERPROFILE%... et jokers * acceptés";
    t.seuil = en ? "Threshold (GB)" : "Seuil (Go)";
    t.nettoyage = en ? "Cleanup" : "Nettoyage";
    t.note = "Note";
    t.enregistrer = en ? "Save" : "Enregistrer";
    t.annuler = en ? "Cancel" : "Annuler";
    return t;
}

TextesAction textes_action(bool en) {
    TextesAction t;
    t.motif = en ? "Pattern" : "Motif";
    t.plus_de = en ? "older than" : "plus de";
    t.suffixe_jours = en ? " d" : " j";
    t.au_moins = en ? "at least" : "au moins";
    t.suffixe_mo = en ? " MB" : " Mo";
    t.note_supprimer = en ? "0 = no filter. The target folder itself is always kept; files in use are skipped."
                          : "0 = sans filtre. Le dossier visé est toujours gardé ; les fichiers en cours d'usage sont "
                            "ignorés.";
    t.indice_exe = en ? "program" : "programme";
    t.indice_args = en ? "arguments, {chemin} allowed" : "arguments, {chemin} accepté";
    t.note_powershell = en ? "$Chemin holds the matched path." : "$Chemin contient le chemin trouvé.";
    return t;
}

TextesRetrait textes_retrait(std::string_view nom, bool en) {
    return {en ? "Remove from catalog" : "Retirer du catalogue",
            traduire(en, "Remove \"{}\" from your culprits? Nothing is deleted from the disk.",
                     "Retirer « {} » de vos coupables ? Rien n'est supprimé sur le disque.", nom),
            en ? "Remove" : "Retirer", en ? "Cancel" : "Annuler"};
}

}  // namespace tolvex
