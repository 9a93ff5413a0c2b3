// The only translation unit that parses or writes JSON text.
#include "donnees/json.hpp"

#include <cmath>
#include <limits>
#include <span>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "systeme/drapeaux.hpp"

namespace tolvex {
namespace {

// Declared ahead because Valeur and Membre contain each other: a std::vector may name an
// incomplete element type as long as the type is complete before the vector's members are used.
struct Membre;

// Deeper than any record: a damaged file nested further is refused before
// its depth overflows the stack of a recursive copy or free.
constexpr std::size_t profondeur_max = 128;

// A JSON value with every object member kept in order, repeated keys
// included: which repetitions are errors depends on the record.
struct Valeur {
    // Selects which one of the fields below is meaningful; the others keep their defaults.
    // Integers split by sign: negatif is for values below zero, entier for zero and above, so the
    // whole unsigned 64-bit range fits.
    enum class Genre { nul, booleen, negatif, entier, flottant, texte, tableau, objet };
    Genre genre = Genre::nul;
    bool booleen = false;
    std::int64_t negatif = 0;
    std::uint64_t entier = 0;
    double flottant = 0.0;
    std::string texte;
    std::vector<Valeur> elements;
    // Not a std::pair: a pair of a type still being defined is not standard.
    std::vector<Membre> membres;
};

struct Membre {
    std::string cle;
    Valeur valeur;
};

// Builds the Valeur tree from the parser's events. A scalar goes through placer, a container
// through ouvrir, and both ask emplacement where the value belongs. An event that returns false
// stops the parse.
class Constructeur : public nlohmann::json_sax<nlohmann::json> {
public:
    // The pointers in pile_ lead to this value or into it, so the object must stay where it is
    // during a parse.
    Valeur racine;

    bool null() override { return placer(Valeur{}); }
    bool boolean(bool b) override {
        Valeur v;
        v.genre = Valeur::Genre::booleen;
        v.booleen = b;
        return placer(std::move(v));
    }
    // The parser sends unsigned literals to number_unsigned, so this gets those with a minus sign.
    // "-0" arrives as 0 and becomes an entier, which lets it pass where negative values are
    // refused.
    bool number_integer(number_integer_t n) override {
        Valeur v;
        if (n >= 0) {
            v.genre = Valeur::Genre::entier;
            v.entier = static_cast<std::uint64_t>(n);
        } else {
            v.genre = Valeur::Genre::negatif;
            v.negatif = n;
        }
        return placer(std::move(v));
    }
    bool number_unsigned(number_unsigned_t n) override {
        Valeur v;
        v.genre = Valeur::Genre::entier;
        v.entier = n;
        return placer(std::move(v));
    }
    // An integer literal too large for 64 bits also arrives here, as a rounded double. It becomes
    // a flottant, so lire_entier refuses it instead of taking a wrapped value.
    bool number_float(number_float_t f, const string_t&) override {
        Valeur v;
        v.genre = Valeur::Genre::flottant;
        v.flottant = f;
        return placer(std::move(v));
    }
    bool string(string_t& s) override {
        Valeur v;
        v.genre = Valeur::Genre::texte;
        v.texte = std::move(s);
        return placer(std::move(v));
    }
    // JSON text has no binary values; the event exists for the library's binary formats.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        Valeur v;
        v.genre = Valeur::Genre::objet;
        return ouvrir(std::move(v));
    }
    // Adds the member with an empty value at once; the next value event fills it through
    // emplacement. A repeated key adds another member, which leaves the decision about duplicates
    // to the record's reader.
    bool key(string_t& k) override {
        pile_.back()->membres.push_back(Membre{std::move(k), Valeur{}});
        return true;
    }
    // Drops the pointer alone; the finished object stays in the tree.
    bool end_object() override {
        pile_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Valeur v;
        v.genre = Valeur::Genre::tableau;
        return ouvrir(std::move(v));
    }
    bool end_array() override {
        pile_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        erreur = e.what();
        return false;
    }

    // Left empty when an event stops the parse without a reason of its own; parcourir then gives a
    // general message.
    std::string erreur;

private:
    // The open containers, innermost last. The pointers stay valid because new children are added
    // to the innermost container alone: the vector that holds an open container cannot grow, and
    // so cannot move it, before that container is closed.
    std::vector<Valeur*> pile_;
    // True until the root has its place; pile_ is empty at that moment, so there is no parent to
    // ask.
    bool premier_ = true;

    // Gives the place of the value being received, and must run once per value because it may
    // append. For {"a":[1,2]}, the object goes to racine, the array to the member made by key,
    // then 1 and 2 each get a new element of that array.
    Valeur* emplacement() {
        if (premier_) {
            premier_ = false;
            return &racine;
        }
        Valeur* parent = pile_.back();
        if (parent->genre == Valeur::Genre::objet) return &parent->membres.back().valeur;
        parent->elements.emplace_back();
        return &parent->elements.back();
    }
    bool placer(Valeur v) {
        *emplacement() = std::move(v);
        return true;
    }
    bool ouvrir(Valeur v) {
        // Values are built, copied and freed recursively: a damaged file
        // nested deeper than any record would overflow the stack.
        if (pile_.size() >= profondeur_max) {
            // With 128 containers open, the 129th is refused before it gets a place in the tree.
            erreur = "nesting deeper than " + std::to_string(profondeur_max) + " levels";
            return false;
        }
        Valeur* place = emplacement();
        *place = std::move(v);
        // The stacked pointer is the value's place in the tree, not the parameter, which dies on
        // return; the children that follow are added there.
        pile_.push_back(place);
        return true;
    }
};

// Carries a refusal up through the nested readers. lire_avec and lire_direct turn it into an
// Erreur. They let std::bad_alloc and std::length_error through, which lire_et_noter counts as a
// damaged file.
struct ErreurLecture : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn so that callers may end a branch with it and need no return value after it.
[[noreturn]] void echec(const std::string& message) { throw ErreurLecture(message); }

// Runs the parser over the text with any receiver that has an erreur member, and turns a stopped
// parse into an ErreurLecture, so that syntax errors and record errors reach the caller the same
// way.
template <class Sax>
void parcourir(std::string_view texte, Sax& sax) {
    // The parser takes a NUL for the end of the input and would read what
    // comes before it as the whole file; inside a string it is invalid anyway.
    if (texte.find('\0') != std::string_view::npos) echec("NUL byte in the JSON text");
    // The last argument makes the parse strict: text left after the first complete value, as in
    // "{} x", is an error.
    const bool ok = nlohmann::json::sax_parse(texte.begin(), texte.end(), &sax, nlohmann::json::input_format_t::json, true);
    if (!ok) echec(sax.erreur.empty() ? "invalid JSON" : sax.erreur);
}

// After a successful parse every container has been closed, so pile_ is empty and no pointer into
// the tree is left when it is moved out.
Valeur analyser(std::string_view texte) {
    Constructeur c;
    parcourir(texte, c);
    return std::move(c.racine);
}

// The fields of a record, from its object or array form: one pointer per
// declared field, null when absent.
std::vector<const Valeur*> champs(const Valeur& v, std::initializer_list<const char*> noms, const char* record) {
    // The result points into v, which must outlive it. In object form, keys that are not in noms
    // are skipped, so files with extra keys still load. In array form the position is the field:
    // ["*.log", 30] for Supprimer gives motif and jours, and leaves taille_min_mo null.
    std::vector<const Valeur*> trouves(noms.size(), nullptr);
    if (v.genre == Valeur::Genre::objet) {
        for (const auto& [cle, valeur] : v.membres) {
            std::size_t i = 0;
            for (const char* nom : noms) {
                if (cle == nom) {
                    // Refuses a repeated known key; a repeated unknown key goes unnoticed.
                    if (trouves[i]) echec(std::string("duplicate field `") + nom + "` in " + record);
                    trouves[i] = &valeur;
                    break;
                }
                ++i;
            }
        }
    } else if (v.genre == Valeur::Genre::tableau) {
        // Extra elements have no name to be skipped by, so a longer array is an error; a shorter
        // one leaves its last fields null.
        if (v.elements.size() > noms.size())
            echec(std::string("too many elements for ") + record + ": " + std::to_string(v.elements.size()));
        for (std::size_t i = 0; i < v.elements.size(); ++i) trouves[i] = &v.elements[i];
    } else {
        echec(std::string("expected an object or an array for ") + record);
    }
    return trouves;
}

// A record's fields by index, with what the error messages need. The order of the names given here
// is both the array form and the numbering used by the reader, so inserting a name in the middle
// shifts both. It keeps pointers into the Valeur and owns none of it.
struct Contexte {
    const char* record;
    std::vector<const char*> noms;  // a copy: the initializer list dies with the constructor call
    std::vector<const Valeur*> v;

    Contexte(const Valeur& valeur, const char* r, std::initializer_list<const char*> n)
        : record(r), noms(n), v(champs(valeur, n, r)) {}

    // Refuses an absent field alone. A field present as null passes here, then fails in the typed
    // reader that receives it.
    const Valeur* obligatoire(std::size_t i) const {
        if (!v[i]) echec(std::string("missing field `") + noms[i] + "` in " + record);
        return v[i];
    }
    // Names a field for a message, as in "`libre` of Releve".
    std::string ou(std::size_t i) const { return std::string("`") + noms[i] + "` of " + record; }
};

std::string lire_texte(const Valeur& v, const std::string& ou) {
    if (v.genre != Valeur::Genre::texte) echec("expected a string for " + ou);
    return v.texte;
}

bool lire_booleen(const Valeur& v, const std::string& ou) {
    if (v.genre != Valeur::Genre::booleen) echec("expected a bool for " + ou);
    return v.booleen;
}

// max is the largest value the destination can hold, checked before the caller narrows. With
// max32, 4294967296 is refused, where the cast alone would turn it into 0. A number written with a
// fraction, such as 3.0, is a flottant and is refused too.
std::uint64_t lire_entier(const Valeur& v, std::uint64_t max, const std::string& ou) {
    if (v.genre == Valeur::Genre::negatif) echec("negative value for " + ou);
    if (v.genre != Valeur::Genre::entier) echec("expected an unsigned integer for " + ou);
    if (v.entier > max) echec("value out of range for " + ou);
    return v.entier;
}

// Takes integers as well, since a hand-written 5 is as good as 5.0 here. Integers beyond 2^53 may
// be rounded.
double lire_flottant(const Valeur& v, const std::string& ou) {
    switch (v.genre) {
        case Valeur::Genre::flottant:
            // The written form cannot hold an infinity: it would come back as null.
            if (!std::isfinite(v.flottant)) echec("number out of range for " + ou);
            return v.flottant;
        case Valeur::Genre::entier: return static_cast<double>(v.entier);
        case Valeur::Genre::negatif: return static_cast<double>(v.negatif);
        default: echec("expected a number for " + ou);
    }
}

// Returns a reference into v, to be used while v lives.
const std::vector<Valeur>& lire_tableau(const Valeur& v, const std::string& ou) {
    if (v.genre != Valeur::Genre::tableau) echec("expected an array for " + ou);
    return v.elements;
}

// One element that is not a string fails the whole list.
std::vector<std::string> lire_textes(const Valeur& v, const std::string& ou) {
    std::vector<std::string> sortie;
    for (const Valeur& e : lire_tableau(v, ou)) sortie.push_back(lire_texte(e, ou));
    return sortie;
}

constexpr std::uint64_t max32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t max64 = std::numeric_limits<std::uint64_t>::max();

// The position of a tag is the index of its alternative in Action: vers_json writes
// etiquettes[a.index()] and lire_action switches on the same number. Powershell, for example, is
// alternative 7, tag 7 and case 7. A new action must take the same position in the variant, here
// and in that switch.
const char* const etiquettes[] = {"aucune", "supprimer", "corbeille", "dism", "cargo-clean", "cache-livraison",
                                  "programme", "powershell"};

// The comparison is exact, case included. An unknown tag is an error rather than Aucune, so an
// entry with a misspelled action does not load as one that has none.
std::size_t lire_etiquette(const Valeur& v) {
    if (v.genre != Valeur::Genre::texte) echec("expected a string for the action tag");
    for (std::size_t i = 0; i < std::size(etiquettes); ++i)
        if (v.texte == etiquettes[i]) return i;
    std::string liste;
    for (const char* e : etiquettes) liste += std::string(liste.empty() ? "" : ", ") + "`" + e + "`";
    echec("unknown variant `" + v.texte + "`, expected one of " + liste);
}

// Reads the tag first, then hands the remaining fields to a Contexte as if they were a record of
// their own.
Action lire_action(const Valeur& v) {
    std::size_t tag;
    // The variant's fields: an object without its "type" key, or the array
    // elements after the tag.
    Valeur reste;
    if (v.genre == Valeur::Genre::objet) {
        const Valeur* type = nullptr;
        reste.genre = Valeur::Genre::objet;
        // The "type" key may stand anywhere in the object, so the whole object is gone through
        // before the tag is used. Other members are copied into reste with their repetitions,
        // which champs then judges.
        for (const auto& [cle, valeur] : v.membres) {
            if (cle == "type") {
                if (type) echec("duplicate field `type` in Action");
                type = &valeur;
            } else {
                reste.membres.push_back(Membre{cle, valeur});
            }
        }
        if (!type) echec("missing field `type` in Action");
        tag = lire_etiquette(*type);
    } else if (v.genre == Valeur::Genre::tableau) {
        if (v.elements.empty()) echec("missing the tag of Action");
        tag = lire_etiquette(v.elements[0]);
        reste.genre = Valeur::Genre::tableau;
        // Without the tag, the positions match the variant's own fields: ["supprimer", "*.log",
        // 30] leaves ["*.log", 30], read as motif and jours.
        reste.elements.assign(v.elements.begin() + 1, v.elements.end());
    } else {
        echec("expected an object or an array for Action");
    }
    const bool tableau = reste.genre == Valeur::Genre::tableau;
    switch (tag) {
        // Absent fields keep the defaults of Supprimer, which the writer relies on when it leaves
        // them out.
        case 1: {
            Contexte c(reste, "Supprimer", {"motif", "jours", "taille_min_mo"});
            Supprimer s;
            if (c.v[0]) s.motif = lire_texte(*c.v[0], c.ou(0));
            if (c.v[1]) s.jours = static_cast<std::uint32_t>(lire_entier(*c.v[1], max32, c.ou(1)));
            if (c.v[2]) s.taille_min_mo = lire_entier(*c.v[2], max64, c.ou(2));
            return s;
        }
        case 6: {
            // args may be absent, but a program without exe is refused.
            Contexte c(reste, "Programme", {"exe", "args"});
            Programme p;
            p.exe = lire_texte(*c.obligatoire(0), c.ou(0));
            if (c.v[1]) p.args = lire_textes(*c.v[1], c.ou(1));
            return p;
        }
        case 7: {
            Contexte c(reste, "Powershell", {"script"});
            return Powershell{lire_texte(*c.obligatoire(0), c.ou(0))};
        }
        // The actions without fields. Extra array elements are refused, while extra object keys
        // are ignored, as they are for the other records: {"type":"dism","x":1} reads as Dism.
        default:
            if (tableau && !reste.elements.empty())
                echec(std::string("the variant `") + etiquettes[tag] + "` takes no fields");
            // Tags 1, 6 and 7 returned above and lire_etiquette gives at most 7, so the last
            // default can only be 5.
            switch (tag) {
                case 0: return Aucune{};
                case 2: return Corbeille{};
                case 3: return Dism{};
                case 4: return CargoClean{};
                default: return CacheLivraison{};
            }
    }
}

// The name, type, path and threshold are required; the other fields keep their defaults when
// absent, which makes an entry without an action Aucune. The threshold's key is "seuilGo", unlike
// the member's name, and the writer must use the same spelling.
Coupable lire_coupable(const Valeur& v) {
    Contexte c(v, "Coupable",
               {"nom", "nom_en", "type", "chemin", "seuilGo", "action", "commande", "note", "note_en", "decouvert"});
    Coupable k;
    k.nom = lire_texte(*c.obligatoire(0), c.ou(0));
    if (c.v[1]) k.nom_en = lire_texte(*c.v[1], c.ou(1));
    k.type = lire_texte(*c.obligatoire(2), c.ou(2));
    k.chemin = lire_texte(*c.obligatoire(3), c.ou(3));
    k.seuil_go = lire_flottant(*c.obligatoire(4), c.ou(4));
    // An explicit null is not an absent action: lire_action refuses it.
    if (c.v[5]) k.action = lire_action(*c.v[5]);
    if (c.v[6]) k.commande = lire_texte(*c.v[6], c.ou(6));
    if (c.v[7]) k.note = lire_texte(*c.v[7], c.ou(7));
    if (c.v[8]) k.note_en = lire_texte(*c.v[8], c.ou(8));
    if (c.v[9]) k.decouvert = lire_texte(*c.v[9], c.ou(9));
    return k;
}

// One bad entry fails the whole list, and with it the file; no entry is skipped in silence.
std::vector<Coupable> lire_coupables(const Valeur& v, const std::string& ou) {
    std::vector<Coupable> liste;
    for (const Valeur& e : lire_tableau(v, ou)) liste.push_back(lire_coupable(e));
    return liste;
}

// Both fields are optional, so {} and [] read as an empty record.
FichierPerso lire_fichier_perso(const Valeur& v) {
    Contexte c(v, "FichierPerso", {"coupables", "masques"});
    FichierPerso f;
    if (c.v[0]) f.coupables = lire_coupables(*c.v[0], c.ou(0));
    if (c.v[1]) f.masques = lire_textes(*c.v[1], c.ou(1));
    return f;
}

// Here the list is required, unlike in FichierPerso: an empty object is an error.
FichierBase lire_fichier_base(const Valeur& v) {
    Contexte c(v, "FichierBase", {"coupables"});
    return FichierBase{lire_coupables(*c.obligatoire(0), c.ou(0))};
}

// Takes a pointer because the field may be absent; absent and null both give an empty optional,
// any other value that is not a string is refused.
std::optional<std::string> lire_texte_optionnel(const Valeur* v, const std::string& ou) {
    if (!v || v->genre == Valeur::Genre::nul) return std::nullopt;
    return lire_texte(*v, ou);
}

ReglageLecteur lire_reglage_lecteur(const Valeur& v) {
    Contexte c(v, "ReglageLecteur", {"lettre", "actif", "seuil_go", "derniere_alerte"});
    ReglageLecteur r;
    r.lettre = lire_texte(*c.obligatoire(0), c.ou(0));
    r.actif = lire_booleen(*c.obligatoire(1), c.ou(1));
    r.seuil_go = lire_entier(*c.obligatoire(2), max64, c.ou(2));
    r.derniere_alerte = lire_texte_optionnel(c.v[3], c.ou(3));
    return r;
}

// Every field is optional, so {} gives the default settings. A field that is present with the
// wrong type still fails the whole record rather than falling back to its default.
Reglages lire_reglages(const Valeur& v) {
    Contexte c(v, "Reglages",
               {"lecteurs", "intervalle_analyse_jours", "langue", "notif_windows", "pushover", "ntfy", "ntfy_url",
                "commande_active", "commande", "seuil_alerte_go", "derniere_alerte"});
    Reglages r;
    if (c.v[0])
        for (const Valeur& e : lire_tableau(*c.v[0], c.ou(0))) r.lecteurs.push_back(lire_reglage_lecteur(e));
    if (c.v[1]) r.intervalle_analyse_jours = static_cast<std::uint32_t>(lire_entier(*c.v[1], max32, c.ou(1)));
    if (c.v[2]) r.langue = lire_texte(*c.v[2], c.ou(2));
    if (c.v[3]) r.notif_windows = lire_booleen(*c.v[3], c.ou(3));
    if (c.v[4]) r.pushover = lire_booleen(*c.v[4], c.ou(4));
    if (c.v[5]) r.ntfy = lire_booleen(*c.v[5], c.ou(5));
    if (c.v[6]) r.ntfy_url = lire_texte(*c.v[6], c.ou(6));
    if (c.v[7]) r.commande_active = lire_booleen(*c.v[7], c.ou(7));
    if (c.v[8]) r.commande = lire_texte(*c.v[8], c.ou(8));
    // This field and derniere_alerte accept null as absent; for the other fields of this record
    // null is an error.
    if (c.v[9] && c.v[9]->genre != Valeur::Genre::nul) r.seuil_alerte_go = lire_entier(*c.v[9], max64, c.ou(9));
    r.derniere_alerte = lire_texte_optionnel(c.v[10], c.ou(10));
    return r;
}

// All five fields are required. A change to these rules must also be made in LecteurDirect, which
// reads the same record inside a history.
Releve lire_releve(const Valeur& v) {
    Contexte c(v, "Releve", {"date", "libre", "total", "duree_s", "tailles"});
    Releve r;
    r.date = lire_texte(*c.obligatoire(0), c.ou(0));
    r.libre = lire_entier(*c.obligatoire(1), max64, c.ou(1));
    r.total = lire_entier(*c.obligatoire(2), max64, c.ou(2));
    r.duree_s = lire_flottant(*c.obligatoire(3), c.ou(3));
    const Valeur& tailles = *c.obligatoire(4);
    // The map of sizes must be an object even when the reading itself is in array form.
    if (tailles.genre != Valeur::Genre::objet) echec("expected an object for " + c.ou(4));
    // A path given twice keeps its later size.
    for (const auto& [chemin, taille] : tailles.membres) r.tailles[chemin] = lire_entier(taille, max64, c.ou(4));
    return r;
}

// Serves lire_json_par_valeur; lire_json reads a history through LecteurDirect instead.
Historique lire_historique(const Valeur& v) {
    Contexte c(v, "Historique", {"releves"});
    Historique h;
    for (const Valeur& e : lire_tableau(*c.obligatoire(0), c.ou(0))) h.releves.push_back(lire_releve(e));
    return h;
}

Points lire_points(const Valeur& v) {
    Contexte c(v, "Points", {"points"});
    Points p;
    for (const Valeur& e : lire_tableau(*c.obligatoire(0), c.ou(0))) {
        // A point is a pair in array form alone, with both elements present.
        if (e.genre != Valeur::Genre::tableau || e.elements.size() != 2)
            echec("expected a pair [date, free bytes] in Points");
        p.points.emplace_back(lire_texte(e.elements[0], "a point's date"),
                              lire_entier(e.elements[1], max64, "a point's free bytes"));
    }
    return p;
}

// Parses the text into a tree, then lets lecteur make the record. The tree is a temporary that
// lives until the reader has returned; the record holds copies, so nothing in it points back into
// the tree.
template <class T, class F>
Resultat<T> lire_avec(std::string_view texte, F lecteur) {
    try {
        return lecteur(analyser(texte));
    } catch (const ErreurLecture& e) {
        return Erreur{e.what()};
    }
}

// Histories and points, read straight into their records during the parse
// by the rules of the readers above: a whole JSON value of a history holds
// it several times over.
class LecteurDirect : public nlohmann::json_sax<nlohmann::json> {
public:
    enum class Racine : std::uint8_t { historique, points };
    // Reserved to the depth bound, past which no container is opened, so the stack never
    // reallocates during a parse.
    explicit LecteurDirect(Racine r) : racine_(r) { pile_.reserve(profondeur_max); }

    // Filled as the parse goes, so a refused text leaves part of a record here; lire_direct then
    // returns the error and drops it.
    Historique historique;
    Points points;
    std::string erreur;

    // Accepted in parts being skipped, such as the value of an unknown key; no field of these
    // records may be null.
    bool null() override { return ignorer_seulement("null"); }
    bool boolean(bool) override { return ignorer_seulement("a bool"); }
    bool number_unsigned(number_unsigned_t n) override { return entier(n); }
    // A negative duration is accepted, as lire_flottant does; every other field that takes a
    // number refuses it.
    bool number_integer(number_integer_t n) override {
        if (n >= 0) return entier(static_cast<std::uint64_t>(n));
        const Cible c = suivante();
        if (c == Cible::duree) releve().duree_s = static_cast<double>(n);
        return c == Cible::duree || c == Cible::ignoree || refuser("negative value", c);
    }
    // Only the duration may have a fraction. Integers too large for 64 bits also come as floats,
    // so such a size is refused here.
    bool number_float(number_float_t f, const string_t&) override {
        const Cible c = suivante();
        if (c == Cible::duree) {
            // The written form cannot hold an infinity: it would come back as null.
            if (!std::isfinite(f)) return refuser("number out of range", c);
            releve().duree_s = f;
            return true;
        }
        return c == Cible::ignoree || refuser("unexpected fraction or exponent", c);
    }
    bool string(string_t& s) override {
        // Copied rather than moved: the parser keeps its buffer, the copy takes no more than it needs.
        switch (const Cible c = suivante()) {
            case Cible::date: releve().date.assign(s); return true;
            case Cible::paire_date: points.points.back().first.assign(s); return true;
            case Cible::ignoree: return true;
            default: return refuser("unexpected string", c);
        }
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        if (pile_.size() >= profondeur_max) return trop_profond();
        switch (const Cible c = suivante()) {
            case Cible::racine: return ouvrir(lieu_racine(), true);
            // The reading is added before its fields arrive, so that releve() returns it for the
            // events that follow. The same holds for a reading in array form and for a point's
            // pair.
            case Cible::releve: historique.releves.emplace_back(); return ouvrir(Lieu::releve, true);
            case Cible::tailles: return ouvrir(Lieu::tailles, true);
            case Cible::ignoree: return ouvrir(Lieu::ignore, true);
            default: return refuser("unexpected object", c);
        }
    }
    bool start_array(std::size_t) override {
        if (pile_.size() >= profondeur_max) return trop_profond();
        switch (const Cible c = suivante()) {
            case Cible::racine: return ouvrir(lieu_racine(), false);
            case Cible::releves: return ouvrir(Lieu::releves, false);
            case Cible::releve: historique.releves.emplace_back(); return ouvrir(Lieu::releve, false);
            case Cible::liste_points: return ouvrir(Lieu::liste_points, false);
            case Cible::paire: points.points.emplace_back(); return ouvrir(Lieu::paire, false);
            case Cible::ignoree: return ouvrir(Lieu::ignore, false);
            default: return refuser("unexpected array", c);
        }
    }
    bool key(string_t& k) override {
        // A key has three meanings here: a path inside the sizes, nothing inside a skipped value,
        // and a field name in a record.
        Cadre& c = pile_.back();
        if (c.lieu == Lieu::tailles) {
            cle_.assign(k);
            return true;
        }
        if (c.lieu == Lieu::ignore) return true;
        const auto n = noms(c.lieu);
        // Reset first, so that the value of an unknown key is skipped instead of going to the
        // field named before it.
        c.champ = -1;
        for (std::size_t i = 0; i < n.size(); ++i) {
            if (k != n[i]) continue;
            // Each field has one bit: for a Releve, "total" is field 2, so its bit is 4, and a
            // complete reading ends with vus at 31.
            if (c.vus & (1u << i)) return refuser(std::string("duplicate field `") + n[i] + "` in " + nom(c.lieu));
            c.vus |= 1u << i;
            c.champ = static_cast<int>(i);
            break;
        }
        return true;
    }
    bool end_object() override { return fermer(); }
    bool end_array() override { return fermer(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        erreur = e.what();
        return false;
    }

private:
    // The containers open, innermost last: a record, in object or array
    // form, or one of the lists and the map inside them.
    enum class Lieu : std::uint8_t { historique, releves, releve, tailles, points, liste_points, paire, ignore };
    // The state of one open container. A record uses champ in object form or elements in array
    // form, and marks vus in both; a pair uses elements alone.
    struct Cadre {
        Lieu lieu;
        bool objet;
        int champ = -1;            // object form: the field of the last key, -1 for an unknown key
        std::uint32_t vus = 0;     // the fields given so far, one bit each
        std::size_t elements = 0;  // array form: the values so far
    };
    // What the value about to come is for; date to tailles in the declared
    // order of Releve's fields, found by adding the field's index to date.
    enum class Cible : std::uint8_t {
        racine, releves, releve, date, libre, total, duree, tailles, taille, liste_points, paire, paire_date,
        paire_libre, ignoree, en_trop
    };

    static constexpr const char* champs_historique[] = {"releves"};
    // The order must follow both Cible, from date to tailles, and the names in lire_releve, or
    // array forms and values would go to the wrong fields.
    static constexpr const char* champs_releve[] = {"date", "libre", "total", "duree_s", "tailles"};
    static constexpr const char* champs_points[] = {"points"};

    Racine racine_;
    std::vector<Cadre> pile_;
    // Kept between two events, since the path comes with key and its size with the next number.
    // One string is enough: a size is a plain number, so no other path can come between them.
    std::string cle_;  // the path whose size comes next

    // Lists, pairs, the map and skipped values have no named fields; the empty span makes fermer
    // find nothing missing in them.
    static std::span<const char* const> noms(Lieu l) {
        switch (l) {
            case Lieu::historique: return champs_historique;
            case Lieu::releve: return champs_releve;
            case Lieu::points: return champs_points;
            default: return {};
        }
    }
    static const char* nom(Lieu l) {
        return l == Lieu::historique ? "Historique" : l == Lieu::releve ? "Releve" : "Points";
    }
    Lieu lieu_racine() const { return racine_ == Racine::historique ? Lieu::historique : Lieu::points; }
    // Needs a reading already added; the targets that lead here occur inside an open reading.
    Releve& releve() { return historique.releves.back(); }

    // Tells what the arriving value is for and counts it in its container. It must be called
    // exactly once per value: a second call in array form would move on to the next field.
    Cible suivante() {
        if (pile_.empty()) return Cible::racine;
        Cadre& c = pile_.back();
        switch (c.lieu) {
            case Lieu::ignore: return Cible::ignoree;
            case Lieu::releves: return Cible::releve;
            case Lieu::tailles: return Cible::taille;
            case Lieu::liste_points: return Cible::paire;
            case Lieu::paire: {
                // The third element of a pair gets en_trop, which the event handlers refuse.
                const std::size_t i = c.elements++;
                return i == 0 ? Cible::paire_date : i == 1 ? Cible::paire_libre : Cible::en_trop;
            }
            default: break;
        }
        int champ = c.champ;
        // In array form the position gives the field. It is marked as seen, so that fermer checks
        // both forms in the same way.
        if (!c.objet) {
            if (c.elements >= noms(c.lieu).size()) return Cible::en_trop;
            champ = static_cast<int>(c.elements++);
            c.vus |= 1u << champ;
        }
        // The last key was unknown, so its value is skipped, together with all it contains.
        if (champ < 0) return Cible::ignoree;
        if (c.lieu == Lieu::historique) return Cible::releves;
        if (c.lieu == Lieu::points) return Cible::liste_points;
        // For example, field 3 of a Releve, "duree_s", gives date + 3, which is duree.
        return static_cast<Cible>(static_cast<int>(Cible::date) + champ);
    }

    // Stores any unsigned 64-bit value without a range check, since the integer fields of these
    // records are all 64 bits wide.
    bool entier(std::uint64_t n) {
        switch (const Cible c = suivante()) {
            case Cible::libre: releve().libre = n; return true;
            case Cible::total: releve().total = n; return true;
            case Cible::duree: releve().duree_s = static_cast<double>(n); return true;
            case Cible::taille: {
                // Paths come in byte order as written: the end is the place to look first.
                // A path given again keeps its later size.
                auto& tailles = releve().tailles;
                // emplace_hint leaves an existing entry unchanged and returns it, so it is the
                // assignment that keeps the later size: a path given with 5, then 9, ends at 9. A
                // path out of order is still placed correctly, only more slowly.
                tailles.emplace_hint(tailles.end(), cle_, n)->second = n;
                return true;
            }
            case Cible::paire_libre: points.points.back().second = n; return true;
            case Cible::ignoree: return true;
            default: return refuser("unexpected integer", c);
        }
    }
    bool ignorer_seulement(const char* quoi) {
        const Cible c = suivante();
        return c == Cible::ignoree || refuser(std::string("unexpected ") + quoi, c);
    }
    bool ouvrir(Lieu l, bool objet) {
        pile_.push_back(Cadre{l, objet});
        return true;
    }
    // Closes the innermost container and checks that it is complete, which cannot be known
    // earlier.
    bool fermer() {
        // A copy, because pop_back destroys the frame that the checks below still need.
        const Cadre c = pile_.back();
        pile_.pop_back();
        // Catches a pair that ends too early; a third element was refused on arrival.
        if (c.lieu == Lieu::paire && c.elements != 2) return refuser("expected a pair [date, free bytes] in Points");
        const auto n = noms(c.lieu);
        // Every field of these three records is required, so each bit must be set. An empty
        // history, for instance, is {"releves": []} and not {}.
        for (std::size_t i = 0; i < n.size(); ++i)
            if (!(c.vus & (1u << i))) return refuser(std::string("missing field `") + n[i] + "` in " + nom(c.lieu));
        return true;
    }
    // Nothing here recurses: the bound is kept so that a file reads as it
    // does through the whole value.
    bool trop_profond() {
        return refuser("nesting deeper than " + std::to_string(profondeur_max) + " levels");
    }
    bool refuser(std::string message) {
        erreur = std::move(message);
        return false;
    }
    // Ends the message by cause: a value past the last field or past a pair is one element too
    // many, anything else has the wrong type or range for its place.
    bool refuser(const std::string& message, Cible c) {
        return refuser(message + (c == Cible::en_trop ? ": too many elements" : " for this field"));
    }
};

// lu selects the member to hand over, historique or points, and must agree with racine: the other
// one stays empty. The record is moved out, so a large history is not held twice.
template <class T>
Resultat<T> lire_direct(std::string_view texte, LecteurDirect::Racine racine, T LecteurDirect::*lu) {
    LecteurDirect l(racine);
    try {
        parcourir(texte, l);
    } catch (const ErreurLecture& e) {
        return Erreur{e.what()};
    }
    return std::move(l.*lu);
}

// Writing.
using Json = nlohmann::ordered_json;

// The JSON form has no NaN or infinity: the writer would put null, and the
// whole file would then fail to read.
struct ErreurEcriture : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// message is a callable, so that its text is built only when the value is refused.
template <class F>
double fini(double valeur, F message) {
    if (!std::isfinite(valeur)) throw ErreurEcriture(message());
    return valeur;
}

// The tag is written first, then the fields that differ from their defaults: a Supprimer with "*",
// 30 and 0 becomes {"type":"supprimer","jours":30}. The values tested here must remain those of
// the struct, or a field left out would read back changed.
Json vers_json(const Action& a) {
    Json j = Json::object();
    j["type"] = etiquettes[a.index()];
    if (const auto* s = std::get_if<Supprimer>(&a)) {
        if (s->motif != "*") j["motif"] = s->motif;
        if (s->jours != 0) j["jours"] = s->jours;
        if (s->taille_min_mo != 0) j["taille_min_mo"] = s->taille_min_mo;
    } else if (const auto* p = std::get_if<Programme>(&a)) {
        j["exe"] = p->exe;
        // Written even when empty, as [].
        j["args"] = p->args;
    } else if (const auto* ps = std::get_if<Powershell>(&a)) {
        j["script"] = ps->script;
    }
    return j;
}

// Empty optional texts and an Aucune action are left out and come back as defaults. The old
// commande field is not written, so a load followed by a save removes it from the file.
Json vers_json(const Coupable& k) {
    Json j = Json::object();
    j["nom"] = k.nom;
    if (!k.nom_en.empty()) j["nom_en"] = k.nom_en;
    j["type"] = k.type;
    j["chemin"] = k.chemin;
    j["seuilGo"] = fini(k.seuil_go, [&] {
        // The language is looked up when the message is built, so it follows the setting in force
        // at the time of the failure.
        return anglais.load() ? "the threshold of “" + k.nom + "” is not a finite number"
                              : "le seuil de « " + k.nom + " » n’est pas un nombre fini";
    });
    if (!std::holds_alternative<Aucune>(k.action)) j["action"] = vers_json(k.action);
    j["note"] = k.note;
    if (!k.note_en.empty()) j["note_en"] = k.note_en;
    if (!k.decouvert.empty()) j["decouvert"] = k.decouvert;
    return j;
}

Json vers_json(const FichierPerso& f) {
    Json j = Json::object();
    j["coupables"] = Json::array();
    for (const auto& k : f.coupables) j["coupables"].push_back(vers_json(k));
    j["masques"] = f.masques;
    return j;
}

// Writes an empty optional as null, which lire_texte_optionnel reads back as empty.
Json optionnel(const std::optional<std::string>& t) { return t ? Json(*t) : Json(nullptr); }

Json vers_json(const ReglageLecteur& r) {
    Json j = Json::object();
    j["lettre"] = r.lettre;
    j["actif"] = r.actif;
    j["seuil_go"] = r.seuil_go;
    j["derniere_alerte"] = optionnel(r.derniere_alerte);
    return j;
}

// Each current setting is written, even at its default. seuil_alerte_go and derniere_alerte are
// read from older files but left out here, so what they hold must be taken over before the next
// save.
Json vers_json(const Reglages& r) {
    Json j = Json::object();
    j["lecteurs"] = Json::array();
    for (const auto& l : r.lecteurs) j["lecteurs"].push_back(vers_json(l));
    j["intervalle_analyse_jours"] = r.intervalle_analyse_jours;
    j["langue"] = r.langue;
    j["notif_windows"] = r.notif_windows;
    j["pushover"] = r.pushover;
    j["ntfy"] = r.ntfy;
    j["ntfy_url"] = r.ntfy_url;
    j["commande_active"] = r.commande_active;
    j["commande"] = r.commande;
    return j;
}

Json vers_json(const Releve& r) {
    Json j = Json::object();
    j["date"] = r.date;
    j["libre"] = r.libre;
    j["total"] = r.total;
    j["duree_s"] = fini(r.duree_s, [&] {
        return anglais.load() ? "the duration of the reading of " + r.date + " is not a finite number"
                              : "la durée du relevé du " + r.date + " n’est pas un nombre fini";
    });
    // The map is already in byte order with unique keys: appended in one
    // pass, since the ordered object's own insertion searches from the start.
    Json tailles = Json::object();
    // The ordered object derives from a vector of pairs, and this cast reaches that vector's own
    // emplace_back, which does not look for an existing key. With the usual insertion, 20,000
    // paths would cost about 200 million key comparisons. The unique keys of the std::map make
    // skipping the search correct.
    auto& membres = static_cast<Json::object_t::Container&>(tailles.get_ref<Json::object_t&>());
    membres.reserve(r.tailles.size());
    for (const auto& [chemin, taille] : r.tailles) membres.emplace_back(chemin, taille);
    // Moved because a copy would duplicate every path; membres must not be used after this.
    j["tailles"] = std::move(tailles);
    return j;
}

Json vers_json(const Historique& h) {
    Json j = Json::object();
    j["releves"] = Json::array();
    for (const auto& r : h.releves) j["releves"].push_back(vers_json(r));
    return j;
}

Json vers_json(const Points& p) {
    Json j = Json::object();
    j["points"] = Json::array();
    // An explicit array, so that the library does not have to infer the shape from the braces;
    // lire_points and LecteurDirect both expect [date, free bytes].
    for (const auto& [date, libre] : p.points) j["points"].push_back(Json::array({date, libre}));
    return j;
}

// The common way out for every record: the overload of vers_json is chosen by type, and a number
// that is not finite becomes an Erreur instead of leaving as an exception.
template <class T>
Resultat<std::string> ecrire(const T& valeur) {
    try {
        // Invalid UTF-8 (a foreign file name) is written as U+FFFD rather than failing the save.
        return vers_json(valeur).dump(2, ' ', false, Json::error_handler_t::replace);
    } catch (const ErreurEcriture& e) {
        return Erreur{e.what()};
    }
}

}  // namespace

template <> Resultat<Coupable> lire_json<Coupable>(std::string_view t) { return lire_avec<Coupable>(t, lire_coupable); }
template <> Resultat<Action> lire_json<Action>(std::string_view t) { return lire_avec<Action>(t, lire_action); }
template <> Resultat<FichierPerso> lire_json<FichierPerso>(std::string_view t) {
    return lire_avec<FichierPerso>(t, lire_fichier_perso);
}
template <> Resultat<FichierBase> lire_json<FichierBase>(std::string_view t) {
    return lire_avec<FichierBase>(t, lire_fichier_base);
}
template <> Resultat<ReglageLecteur> lire_json<ReglageLecteur>(std::string_view t) {
    return lire_avec<ReglageLecteur>(t, lire_reglage_lecteur);
}
template <> Resultat<Reglages> lire_json<Reglages>(std::string_view t) { return lire_avec<Reglages>(t, lire_reglages); }
template <> Resultat<Releve> lire_json<Releve>(std::string_view t) { return lire_avec<Releve>(t, lire_releve); }
// Histories and points take the direct path because of their size; the other records go through
// the tree.
template <> Resultat<Historique> lire_json<Historique>(std::string_view t) {
    return lire_direct(t, LecteurDirect::Racine::historique, &LecteurDirect::historique);
}
template <> Resultat<Points> lire_json<Points>(std::string_view t) {
    return lire_direct(t, LecteurDirect::Racine::points, &LecteurDirect::points);
}
// The same two records through the tree. Both paths should accept the same texts and give the same
// values, so a rule changed in one belongs in the other.
template <> Resultat<Historique> lire_json_par_valeur<Historique>(std::string_view t) {
    return lire_avec<Historique>(t, lire_historique);
}
template <> Resultat<Points> lire_json_par_valeur<Points>(std::string_view t) {
    return lire_avec<Points>(t, lire_points);
}

// One specialization per type that can be written. FichierBase has a reader above but no writer
// here.
template <> Resultat<std::string> serialiser_json<Coupable>(const Coupable& v) { return ecrire(v); }
template <> Resultat<std::string> serialiser_json<Action>(const Action& v) { return ecrire(v); }
template <> Resultat<std::string> serialiser_json<FichierPerso>(const FichierPerso& v) { return ecrire(v); }
template <> Resultat<std::string> serialiser_json<ReglageLecteur>(const ReglageLecteur& v) { return ecrire(v); }
template <> Resultat<std::string> serialiser_json<Reglages>(const Reglages& v) { return ecrire(v); }
template <> Resultat<std::string> serialiser_json<Releve>(const Releve& v) { return ecrire(v); }
template <> Resultat<std::string> serialiser_json<Historique>(const Historique& v) { return ecrire(v); }
template <> Resultat<std::string> serialiser_json<Points>(const Points& v) { return ecrire(v); }


// For callers that want the text itself: a failure of serialiser_json becomes a
// std::invalid_argument with the same message.
template <class T>
std::string ecrire_json(const T& valeur) {
    auto texte = serialiser_json(valeur);
    if (!texte) throw std::invalid_argument(texte.erreur());
    return std::move(texte).valeur();
}
// The template's body is in this source file, so other units can link only against the types
// instantiated here.
template std::string ecrire_json<Coupable>(const Coupable&);
template std::string ecrire_json<Action>(const Action&);
template std::string ecrire_json<FichierPerso>(const FichierPerso&);
template std::string ecrire_json<ReglageLecteur>(const ReglageLecteur&);
template std::string ecrire_json<Reglages>(const Reglages&);
template std::string ecrire_json<Releve>(const Releve&);
template std::string ecrire_json<Historique>(const Historique&);
template std::string ecrire_json<Points>(const Points&);

}  // namespace tolvex
