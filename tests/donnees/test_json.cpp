/*
 * Checks how entries, actions, settings, readings and points are read from JSON text and written
 * back. The tests go through lire, which expects a text to be accepted and hands over the record,
 * and refuse, which reports whether it was rejected. Written text is often compared with exact
 * literals, so key order, indentation, omitted keys and the form of numbers are part of what is
 * fixed here. The last tests turn to extreme input: very deep nesting, NUL bytes, numbers that are
 * not finite and a map of thousands of paths. No state is shared between tests, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "donnees/json.hpp"

using namespace tolvex;

namespace {

// A failed read is recorded with its text and error, then a default T is returned. The calling
// test therefore goes on, and its later checks may fail too, as a consequence of the first
// failure.
template <class T>
T lire(const std::string& texte) {
    auto r = lire_json<T>(texte);
    EXPECT_TRUE(r.ok()) << texte << "\n" << (r.ok() ? "" : r.erreur());
    return r.ok() ? r.valeur() : T{};
}

// Tells that the read failed but not why. A text meant to show one rule should break that rule
// alone, or a second mistake in it would keep the test passing after the rule is lost.
template <class T>
bool refuse(const std::string& texte) {
    return !lire_json<T>(texte).ok();
}

}  // namespace

TEST(JsonCoupable, EntreeMinimaleEtRetour) {
    // In a raw literal the two backslashes reach the parser as they are, and JSON turns them into
    // one, so chemin is C:\Temp.
    const auto k = lire<Coupable>(R"({"nom":"Temp","type":"dossier","chemin":"C:\\Temp","seuilGo":2})");
    EXPECT_EQ(k.nom, "Temp");
    EXPECT_TRUE(k.nom_en.empty() && k.note.empty() && k.note_en.empty() && k.decouvert.empty() && k.commande.empty());
    EXPECT_TRUE(std::holds_alternative<Aucune>(k.action));
    EXPECT_EQ(k.seuil_go, 2.0);
    // An empty note is still written, while an empty nom_en, note_en or decouvert and an action of
    // Aucune leave no key at all. The threshold read from 2 comes out as 2.0, since it is a
    // floating-point field.
    EXPECT_EQ(ecrire_json(k),
              "{\n"
              "  \"nom\": \"Temp\",\n"
              "  \"type\": \"dossier\",\n"
              "  \"chemin\": \"C:\\\\Temp\",\n"
              "  \"seuilGo\": 2.0,\n"
              "  \"note\": \"\"\n"
              "}");
}

TEST(JsonCoupable, EcritureComplete) {
    Coupable k;
    k.nom = "Caches « npm »";
    k.nom_en = "npm caches";
    k.type = "dossier";
    k.chemin = "%LOCALAPPDATA%\\npm-cache";
    k.seuil_go = 0.1;
    k.action = Programme{"npm", {"cache", "clean", "--force"}};
    k.commande = "ignored";
    k.note = "Régénéré";
    k.note_en = "Rebuilt";
    k.decouvert = "2026-12-31";
    const std::string attendu =
        "{\n"
        "  \"nom\": \"Caches « npm »\",\n"
        "  \"nom_en\": \"npm caches\",\n"
        "  \"type\": \"dossier\",\n"
        "  \"chemin\": \"%LOCALAPPDATA%\\\\npm-cache\",\n"
        "  \"seuilGo\": 0.1,\n"
        "  \"action\": {\n"
        "    \"type\": \"programme\",\n"
        "    \"exe\": \"npm\",\n"
        "    \"args\": [\n"
        "      \"cache\",\n"
        "      \"clean\",\n"
        "      \"--force\"\n"
        "    ]\n"
        "  },\n"
        "  \"note\": \"Régénéré\",\n"
        "  \"note_en\": \"Rebuilt\",\n"
        "  \"decouvert\": \"2026-12-31\"\n"
        "}";
    EXPECT_EQ(ecrire_json(k), attendu);
    // Reads the literal, not the writer's output, so reading is checked on its own even when the
    // comparison above fails.
    Coupable relu = lire<Coupable>(attendu);
    k.commande.clear();  // never written
    EXPECT_EQ(relu, k);
}

TEST(JsonCoupable, SeuilEnFormeLaPlusCourte) {
    // A whole number keeps a ".0", and other values get the fewest digits that read back as the
    // same double: 0.1 stays "0.1", while 1.0 / 3 needs sixteen digits.
    const struct {
        double seuil;
        const char* texte;
    } cas[] = {{8, "8.0"}, {0, "0.0"}, {2.5, "2.5"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}, {150, "150.0"}};
    for (const auto& c : cas) {
        Coupable k{.nom = "n", .type = "dossier", .chemin = "C:\\", .seuil_go = c.seuil};
        const std::string texte = ecrire_json(k);
        // The comma and line break after the number are always there, because note follows even
        // when empty. They also mark the end of the number, so a longer form such as 0.10 would
        // not match "0.1".
        EXPECT_NE(texte.find(std::string("\"seuilGo\": ") + c.texte + ",\n"), std::string::npos) << texte;
        // Exact equality between doubles is intended: the written digits must give back the very
        // same value.
        EXPECT_EQ(lire<Coupable>(texte).seuil_go, c.seuil);
    }
}

TEST(JsonCoupable, CommandeLueMaisJamaisEcrite) {
    const auto k =
        lire<Coupable>(R"({"nom":"n","type":"dossier","chemin":"C:\\x","seuilGo":1.5,"commande":"Remove-Item x"})");
    EXPECT_EQ(k.commande, "Remove-Item x");
    // Searching the whole text works because no other field of this record contains the word.
    EXPECT_EQ(ecrire_json(k).find("commande"), std::string::npos);
}

TEST(JsonCoupable, FormeTableau) {
    // The array holds the fields in declared order: nom, nom_en, type, chemin, seuilGo, ...
    const auto k2 = lire<Coupable>(R"(["Nom","Name","dossier","C:\\x",3,{"type":"corbeille"},"cmd","note"])");
    // Eight of the ten elements are given. The two last fields, note_en and decouvert, may be left
    // out at the end of the array, whereas a field in the middle needs its place filled.
    EXPECT_EQ(k2.nom_en, "Name");
    EXPECT_EQ(k2.seuil_go, 3.0);
    EXPECT_TRUE(std::holds_alternative<Corbeille>(k2.action));
    EXPECT_EQ(k2.commande, "cmd");
    EXPECT_EQ(k2.note, "note");
    EXPECT_TRUE(refuse<Coupable>(R"(["Nom","Name","dossier"])"));  // chemin and seuilGo missing
    EXPECT_TRUE(refuse<Coupable>(R"(["a","b","c","d",1,null,"","","","",""])"));  // eleven elements
}

TEST(JsonCoupable, ErreursDeLecture) {
    // Most of these texts differ from a readable record by a single point. The checks concern
    // form, not meaning: the text accepted at the end of the test has the type "t" and a threshold
    // of -1.5.
    const char* refuses[] = {
        R"({"Nom":"n","type":"dossier","chemin":"C:\\x","seuilGo":1})",            // key case matters
        R"({"nom":"n","nom":"m","type":"dossier","chemin":"C:\\x","seuilGo":1})",  // repeated key
        R"({"nom":"n","type":"dossier","chemin":"C:\\x"})",                        // no threshold
        R"({"nom":"n","type":"dossier","chemin":"C:\\x","seuilGo":"1"})",
        R"({"nom":"n","type":"dossier","chemin":"C:\\x","seuilGo":1e400})",        // not finite
        R"({"nom":"n","type":"dossier","chemin":"C:\\x","seuilGo":1,"note":null})",  // null is no default
        R"({"nom":"n","type":"dossier","chemin":"C:\\x","seuilGo":1,"action":null})",
        R"({"nom":"n","type":"dossier","chemin":"C:\\x","seuilGo":1,"nom_en":3})",
        R"("texte")",
        R"(42)",
        R"(null)",
        R"({"nom":"n","type":"dossier","chemin":"C:\\x","seuilGo":1} trailing)",
    };
    for (const char* t : refuses) EXPECT_TRUE(refuse<Coupable>(t)) << t;
    // Unknown keys are skipped, however often they occur.
    EXPECT_TRUE(lire_json<Coupable>(R"({"x":1,"nom":"n","x":2,"type":"t","chemin":"c","seuilGo":-1.5})").ok());
}

TEST(JsonAction, VariantesEtEcriture) {
    // Each entry pairs a text with the form it is written back in. The type comes first whatever
    // its place on input, a motif of "*" is dropped as the default, and keys foreign to the tag
    // vanish, like the motif given to corbeille. An absent args, however, is written as an empty
    // list.
    const struct {
        const char* entree;
        const char* ecrit;
    } cas[] = {
        {R"({"type":"supprimer"})", R"({"type":"supprimer"})"},
        {R"({"type":"supprimer","motif":"*"})", R"({"type":"supprimer"})"},
        {R"({"motif":"*.log","jours":3,"type":"supprimer"})", R"({"type":"supprimer","motif":"*.log","jours":3})"},
        {R"({"type":"supprimer","taille_min_mo":100})", R"({"type":"supprimer","taille_min_mo":100})"},
        {R"({"type":"corbeille","motif":"x"})", R"({"type":"corbeille"})"},
        {R"({"type":"programme","exe":"cargo"})", R"({"type":"programme","exe":"cargo","args":[]})"},
        {R"({"type":"powershell","script":"Get-Date"})", R"({"type":"powershell","script":"Get-Date"})"},
        {R"(["supprimer","*.tmp",3])", R"({"type":"supprimer","motif":"*.tmp","jours":3})"},
        {R"(["dism"])", R"({"type":"dism"})"},
        {R"({"type":"cargo-clean"})", R"({"type":"cargo-clean"})"},
        {R"({"type":"cache-livraison"})", R"({"type":"cache-livraison"})"},
        {R"({"type":"aucune"})", R"({"type":"aucune"})"},
        {R"({"type":"supprimer","jours":4294967295})", R"({"type":"supprimer","jours":4294967295})"},
    };
    for (const auto& c : cas) {
        auto a = lire_json<Action>(c.entree);
        // The assertion is fatal because valeur() is called next. An unreadable case thus ends the
        // test, and the cases after it are not run.
        ASSERT_TRUE(a.ok()) << c.entree << ": " << a.erreur();
        std::string compact = ecrire_json(a.valeur());
        std::string sans_blancs;
        bool dans_texte = false;
        // Removes the spaces and line breaks of the layout but keeps those inside strings. The
        // flag flips at each quote, before the test, so both quotes of a string are kept. This
        // counts on no case holding an escaped quote, which would flip the flag at the wrong
        // place.
        for (char ch : compact) {
            if (ch == '"') dans_texte = !dans_texte;
            if (dans_texte || (ch != ' ' && ch != '\n')) sans_blancs.push_back(ch);
        }
        EXPECT_EQ(sans_blancs, c.ecrit) << c.entree;
    }
}

TEST(JsonAction, ErreursDeLecture) {
    // Tags are matched with their case. Integers must be written without fraction or exponent, so
    // 2.0 and 2e1 are refused though both are whole. 4294967296 is one more than jours can hold,
    // and 18446744073709551616 one more than 64 bits can. An extra element after corbeille is an
    // error in array form, although an extra key in object form is ignored.
    const char* refuses[] = {
        R"({"type":"Supprimer"})",
        R"({"type":3})",
        R"(null)",
        R"({"motif":"*"})",
        R"({"type":"supprimer","type":"supprimer"})",
        R"({"type":"effacer"})",
        R"({"type":"programme"})",
        R"({"type":"powershell"})",
        R"({"type":"supprimer","jours":-1})",
        R"({"type":"supprimer","jours":4294967296})",
        R"({"type":"supprimer","jours":2.0})",
        R"({"type":"supprimer","jours":2e1})",
        R"({"type":"supprimer","taille_min_mo":18446744073709551616})",
        R"({"type":"supprimer","motif":"a","motif":"b"})",
        R"(["corbeille","x"])",
        R"(["supprimer","*",1,2,3])",
        R"([])",
        R"("supprimer")",
    };
    for (const char* t : refuses) EXPECT_TRUE(refuse<Action>(t)) << t;
    const auto e = lire_json<Action>(R"({"type":"effacer"})");
    // The input does not contain cache-livraison, so finding it in the message proves that the
    // known tags are listed and not just the faulty one repeated.
    EXPECT_NE(e.erreur().find("cache-livraison"), std::string::npos) << "the error lists the tags";
}

TEST(JsonFichiers, PersoEtBase) {
    // Both lists of a FichierPerso may be missing, while a FichierBase refuses an empty object.
    const auto vide = lire<FichierPerso>("{}");
    EXPECT_TRUE(vide.coupables.empty() && vide.masques.empty());
    EXPECT_TRUE(refuse<FichierBase>("{}"));
    // The outer array is the record and the inner one its first field, coupables. The second
    // field, masques, is left out and stays empty.
    const auto tableau = lire<FichierPerso>(R"([[{"nom":"n","type":"t","chemin":"c","seuilGo":1}]])");
    EXPECT_EQ(tableau.coupables.size(), 1u);
    EXPECT_TRUE(tableau.masques.empty());
    // One faulty entry fails the whole file.
    EXPECT_TRUE(refuse<FichierPerso>(
        R"({"coupables":[{"nom":"n","type":"t","chemin":"c","seuilGo":1},{"nom":"n","type":"t"}]})"));
    EXPECT_EQ(ecrire_json(FichierPerso{}), "{\n  \"coupables\": [],\n  \"masques\": []\n}");
    FichierPerso f{{}, {"C:\\Windows\\Temp", "%TEMP%"}};
    EXPECT_EQ(lire<FichierPerso>(ecrire_json(f)), f);
}

TEST(JsonReglages, DefautsEtChampsAnciens) {
    EXPECT_EQ(lire<Reglages>("{}"), Reglages{});
    // These two keys are still read at the top level but are not written again: the expected text
    // below lacks them, and shows the default of every other setting.
    const auto r = lire<Reglages>(R"({"seuil_alerte_go":25,"derniere_alerte":"2026-01-02T03:04:05+01:00"})");
    ASSERT_TRUE(r.seuil_alerte_go.has_value());
    EXPECT_EQ(*r.seuil_alerte_go, 25u);
    EXPECT_EQ(r.derniere_alerte, "2026-01-02T03:04:05+01:00");
    EXPECT_EQ(ecrire_json(r),
              "{\n"
              "  \"lecteurs\": [],\n"
              "  \"intervalle_analyse_jours\": 7,\n"
              "  \"langue\": \"auto\",\n"
              "  \"notif_windows\": true,\n"
              "  \"pushover\": false,\n"
              "  \"ntfy\": false,\n"
              "  \"ntfy_url\": \"\",\n"
              "  \"commande_active\": false,\n"
              "  \"commande\": \"\"\n"
              "}");
}

TEST(JsonReglages, Lecteurs) {
    // The three pieces join into one text. The first drive omits derniere_alerte, the second is in
    // array form with null in that place, and the third gives a value.
    const auto r = lire<Reglages>(R"({"lecteurs":[{"lettre":"C:","actif":true,"seuil_go":20},)"
                                  R"(["D:",false,15,null],)"
                                  R"({"lettre":"E:","actif":true,"seuil_go":30,"derniere_alerte":"x"}]})");
    ASSERT_EQ(r.lecteurs.size(), 3u);
    EXPECT_FALSE(r.lecteurs[0].derniere_alerte.has_value());
    EXPECT_FALSE(r.lecteurs[1].derniere_alerte.has_value());
    EXPECT_EQ(r.lecteurs[2].derniere_alerte, "x");
    // An absent date is written as null, not left out, unlike the empty optional texts of an
    // entry.
    EXPECT_EQ(ecrire_json(r.lecteurs[0]),
              "{\n  \"lettre\": \"C:\",\n  \"actif\": true,\n  \"seuil_go\": 20,\n  \"derniere_alerte\": null\n}");
    const char* refuses[] = {
        R"({"lecteurs":[{"lettre":"C:","actif":true,"seuil_go":12.5}]})",
        R"({"lecteurs":[{"lettre":"C:","actif":true,"seuil_go":-1}]})",
        R"({"lecteurs":[{"lettre":"C:","actif":true,"seuil_go":"20"}]})",
        R"({"lecteurs":[{"lettre":"C:","actif":1,"seuil_go":20}]})",
        R"({"lecteurs":[{"lettre":"C:","seuil_go":20}]})",
        R"({"intervalle_analyse_jours":4294967296})",
        R"({"intervalle_analyse_jours":null})",
        R"({"langue":"fr","langue":"en"})",
    };
    for (const char* t : refuses) EXPECT_TRUE(refuse<Reglages>(t)) << t;
    // 4294967295 is the largest 32-bit value; the refused list above holds the next one,
    // 4294967296.
    EXPECT_EQ(lire<Reglages>(R"({"intervalle_analyse_jours":4294967295})").intervalle_analyse_jours, 4294967295u);
}

TEST(JsonReleves, TaillesEtDuree) {
    const auto r = lire<Releve>(R"({"date":"2026-01-01T00:00:00+01:00","libre":10,"total":20,"duree_s":12,)"
                                R"("tailles":{"C:\\Windows":5,"C:\\Users":7,"C:\\":30}})");
    EXPECT_EQ(r.duree_s, 12.0);
    ASSERT_EQ(r.tailles.size(), 3u);
    // Sizes are written in key order, not in the order read. "C:\" comes first as the prefix of
    // the others, then Users before Windows, since U sorts before W.
    EXPECT_EQ(ecrire_json(r),
              "{\n"
              "  \"date\": \"2026-01-01T00:00:00+01:00\",\n"
              "  \"libre\": 10,\n"
              "  \"total\": 20,\n"
              "  \"duree_s\": 12.0,\n"
              "  \"tailles\": {\n"
              "    \"C:\\\\\": 30,\n"
              "    \"C:\\\\Users\": 7,\n"
              "    \"C:\\\\Windows\": 5\n"
              "  }\n"
              "}");
    // A path repeated inside tailles is no error, unlike a repeated field of a record: the last
    // size wins, here 9 over 1.
    const auto doublon = lire<Releve>(R"({"date":"d","libre":1,"total":2,"duree_s":0.5,"tailles":{"a":1,"a":9}})");
    EXPECT_EQ(doublon.tailles.at("a"), 9u);
    EXPECT_TRUE(lire<Releve>(R"({"date":"d","libre":1,"total":2,"duree_s":1,"tailles":{}})").tailles.empty());
    EXPECT_TRUE(refuse<Releve>(R"({"date":"d","libre":1,"total":2,"duree_s":1})"));
    EXPECT_TRUE(refuse<Releve>(R"({"date":"d","libre":1,"total":2,"duree_s":1,"tailles":[]})"));
    EXPECT_TRUE(refuse<Releve>(R"({"date":"d","libre":1,"total":2,"duree_s":1,"tailles":{"a":-1}})"));
}

TEST(JsonReleves, HistoriqueEtPoints) {
    EXPECT_TRUE(refuse<Historique>("{}"));
    EXPECT_TRUE(refuse<Points>("{}"));
    EXPECT_TRUE(lire<Historique>(R"({"releves":[]})").releves.empty());
    const auto p = lire<Points>(R"({"points":[["2026-01-01T00:00:00+01:00",123],["x",0]]})");
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.points[0].second, 123u);
    EXPECT_EQ(ecrire_json(p),
              "{\n  \"points\": [\n    [\n      \"2026-01-01T00:00:00+01:00\",\n      123\n    ],\n"
              "    [\n      \"x\",\n      0\n    ]\n  ]\n}");
    // A point has only the array form, with exactly two elements, the date and then the number.
    // Swapping them or using an object is refused.
    const char* refuses[] = {
        R"({"points":[["d",1,2]]})",
        R"({"points":[["d"]]})",
        R"({"points":[{"date":"d","libre":1}]})",
        R"({"points":[[1,"d"]]})",
        R"({"points":[["d",1]],"points":[]})",
    };
    for (const char* t : refuses) EXPECT_TRUE(refuse<Points>(t)) << t;
}

TEST(JsonEcriture, TextesEchappes) {
    Coupable k{.nom = "a\"b\\c\n\t\x01", .type = "d", .chemin = "C:\\x", .seuil_go = 1};
    const std::string t = ecrire_json(k);
    EXPECT_NE(t.find(R"("nom": "a\"b\\c\n\t\u0001")"), std::string::npos) << t;
    EXPECT_EQ(lire<Coupable>(t).nom, k.nom);
    // A foreign file name that is not UTF-8 is written as U+FFFD, not lost with the file.
    Releve r{.date = "d", .tailles = {{"C:\\a\xFF", 1}}};
    EXPECT_NE(ecrire_json(r).find("C:\\\\a\xEF\xBF\xBD"), std::string::npos);
}

TEST(JsonLecture, ImbricationProfondeRefuseeSansPlantage) {
    auto imbrique = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };
    // Left without its closing brace, so that a text below can add an action to it.
    const std::string entree = R"({"nom":"n","type":"t","chemin":"c","seuilGo":1)";
    // A damaged file reads as an error, whichever record the deep value sits in.
    const std::string profond = imbrique(1000000);
    // The deep value sits in turn under an unknown key, inside an action, and in the place of an
    // entry's first field. Each place may be read by a different path, and a reader that recursed
    // once per bracket without a limit would exhaust the stack.
    const std::string textes[] = {
        R"({"inconnu":)" + profond + "}",
        R"({"coupables":[)" + entree + R"(,"action":{"type":"corbeille","x":)" + profond + "}}]}",
        R"({"coupables":[[)" + profond + "]]}",
    };
    // The message keeps the first 80 characters, since each text runs to two million.
    for (const auto& t : textes) EXPECT_TRUE(refuse<FichierPerso>(t)) << t.substr(0, 80);
    EXPECT_TRUE(refuse<Reglages>(R"({"lecteurs":)" + profond + "}"));
    EXPECT_TRUE(refuse<Historique>(R"({"releves":[],"x":)" + profond + "}"));
    // Unknown values nested well beyond any record still are skipped.
    EXPECT_TRUE(lire<FichierPerso>(R"({"inconnu":)" + imbrique(100) + "}").coupables.empty());
    EXPECT_EQ(lire<Reglages>(R"({"x":{"a":{"b":[[{"c":[1]}]]}},"intervalle_analyse_jours":3})").intervalle_analyse_jours,
              3u);
}

TEST(JsonLecture, OctetNulHorsChaineRefuse) {
    using namespace std::string_literals;
    // Before the NUL, each text is a whole valid record.
    const std::string textes[] = {
        "{\"langue\":\"fr\"}\0"s,
        "{\"langue\":\"fr\"}\0{\"x\":1}"s,
        "{\"langue\":\"fr\"}\n\0\n"s,
        "{\"langue\":\"fr\"\0}"s,
        "{\"langue\":\"f\0r\"}"s,
    };
    for (const auto& t : textes) EXPECT_TRUE(refuse<Reglages>(t)) << t.size();
    EXPECT_TRUE(refuse<Points>("{\"points\":[]}\0"s));
    // The same character written as an escape inside a string is accepted and kept in the value.
    EXPECT_EQ(lire<Reglages>("{\"langue\":\"f\\u0000r\"}").langue, "f\0r"s);
}

TEST(JsonEcriture, NombreNonFiniRefuse) {
    for (const double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        Coupable k{.nom = "Temp", .type = "dossier", .chemin = "C:\\Temp", .seuil_go = x};
        // serialiser_json reports the failure in its result, while ecrire_json throws for the same
        // record. The wrapped calls check that a number deep in a file fails the whole file.
        EXPECT_FALSE(serialiser_json(k)) << x;
        EXPECT_FALSE(serialiser_json(FichierPerso{{k}, {}})) << x;
        EXPECT_THROW((void)ecrire_json(k), std::invalid_argument);
        Releve r{.date = "d", .duree_s = x};
        EXPECT_FALSE(serialiser_json(r)) << x;
        EXPECT_FALSE(serialiser_json(Historique{{r}})) << x;
    }
    // The largest finite values still write and read back.
    Coupable k{.nom = "n", .type = "t", .chemin = "c", .seuil_go = std::numeric_limits<double>::max()};
    const auto t = serialiser_json(k);
    ASSERT_TRUE(t);
    EXPECT_EQ(lire<Coupable>(t.valeur()).seuil_go, k.seuil_go);
}

TEST(JsonEcriture, GrandeCarteDeTaillesDansSonOrdre) {
    Releve r{.date = "d"};
    for (int i = 0; i < 5000; ++i) r.tailles["C:\\" + std::to_string(i)] = static_cast<std::uint64_t>(i);
    const std::string t = ecrire_json(r);
    EXPECT_EQ(lire<Releve>(t), r);
    // Written in the map's byte order: "C:\0", "C:\1", "C:\10", ...
    EXPECT_LT(t.find("\"C:\\\\1\""), t.find("\"C:\\\\10\""));
    // Order is by bytes, not by number: 10 comes before 2 because '1' is less than '2'.
    EXPECT_LT(t.find("\"C:\\\\10\""), t.find("\"C:\\\\2\""));
}
