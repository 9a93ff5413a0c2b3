// Histories and points are read straight into their records; every text
// must read as it does through the whole JSON value: the same records, the
// same outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "donnees/json.hpp"

using namespace tolvex;
using namespace std::string_literals;

namespace {

// One text and the outcome expected from both readers. A std::string is used because some texts
// contain a NUL byte, which would end a C string early.
struct Cas {
    std::string texte;
    bool valide;
};

// Runs each text through lire_json and lire_json_par_valeur. Comparing the two with each other
// would not be enough, since they could share a mistake, so each is also held to the outcome
// stated in the case. Failures do not stop the loop: every text is tried, and each message shows
// the text concerned.
template <class T>
void comparer(const std::vector<Cas>& cas) {
    for (const Cas& c : cas) {
        const auto direct = lire_json<T>(c.texte);
        const auto par_valeur = lire_json_par_valeur<T>(c.texte);
        EXPECT_EQ(par_valeur.ok(), c.valide) << c.texte;
        EXPECT_EQ(direct.ok(), c.valide) << c.texte << "\n" << (direct.ok() ? "" : direct.erreur());
        // The records are compared only when both reads succeeded, as a failed result has no value
        // to take. If just one failed, a check above has already recorded it.
        if (direct.ok() && par_valeur.ok()) {
            EXPECT_EQ(direct.valeur(), par_valeur.valeur()) << c.texte;
        }
    }
}

// Gives an array nested n deep. Placed as a value in a record's object it sits one level lower, so
// 127 makes 128 levels in all and 128 makes 129. The cases below put the limit between these two.
std::string imbrique(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

// A reading in object form with the given fields after "date".
std::string releve(const std::string& reste) { return R"({"date":"2026-01-01T00:00:00+01:00",)" + reste + "}"; }
// The argument is the inside of the list: one reading, or several already joined with commas.
// Cases that must lack a date, or give it a wrong type, pass their own object here instead of
// using releve, which puts a valid date first.
std::string historique(const std::string& releves) { return R"({"releves":[)" + releves + "]}"; }
// A reading with all its fields, used where the reading itself is not in question: alone, twice in
// a list, in the array form of the history, or ahead of a faulty one.
const std::string complet = releve(R"("libre":10,"total":20,"duree_s":1.5,"tailles":{"C:\\":30,"C:\\a":5})");

}  // namespace

TEST(JsonDirect, HistoriquesCommeParLaValeur) {
    // The valid texts come first, then the refused ones. In array form the outer array is the
    // history and its one element the list, so "[[]]" is an empty history, "[]" lacks the list and
    // "[[],1]" has an element too many. Limits are tested on both sides: 18446744073709551615 is
    // the largest 64-bit value and the next integer is refused, while 1e308 fits a double and
    // 1e309 does not. With the paths z, a, z, m, a, the sizes kept are a 5, m 4 and z 3.
    comparer<Historique>({
        {R"({"releves":[]})", true},
        {"[[]]", true},
        {historique(complet), true},
        {historique(complet + "," + complet), true},
        {R"( [ [ ["d", 1, 2, 3, {"x": 4}] ] ] )", true},
        {R"({"releves":[["d",1,2,3,{"x":4}]]})", true},
        {"[[" + complet + "]]", true},
        {"\xEF\xBB\xBF" + historique(complet), true},
        // duree_s takes any number; an integer field takes -0 as 0.
        {historique(releve(R"("libre":-0,"total":0,"duree_s":12,"tailles":{})")), true},
        {historique(releve(R"("libre":1,"total":2,"duree_s":-3,"tailles":{})")), true},
        {historique(releve(R"("libre":1,"total":2,"duree_s":1e308,"tailles":{})")), true},
        {historique(releve(R"("libre":18446744073709551615,"total":2,"duree_s":0,"tailles":{"a":18446744073709551615})")),
         true},
        // Paths in any order, the later size of a repeated path kept.
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"z":1,"a":2,"z":3,"m":4,"a":5})")), true},
        {historique(releve(R"("tailles":{"a\u0000b":1},"duree_s":0,"total":2,"libre":1)")), true},
        // Unknown keys skipped with their value, whatever it holds, as often as they come.
        {R"({"x":null,"releves":[],"x":{"releves":1,"a":[{"b":[true,false,null,"s",-1.5]}]}})", true},
        {historique(releve(R"("libre":1,"inconnu":{"date":null},"total":2,"duree_s":0,"tailles":{},"inconnu":[])")),
         true},
        {R"({"releves":[],"x":)" + imbrique(127) + "}", true},

        {"", false},
        {"{}", false},
        {"[]", false},
        {"[[],1]", false},
        {"null", false},
        {"12", false},
        {R"("releves")", false},
        {R"({"releves":null})", false},
        {R"({"releves":{}})", false},
        {R"({"releves":[null]})", false},
        {R"({"releves":[[]]})", false},
        {R"({"releves":["d"]})", false},
        {R"({"releves":[],"releves":[]})", false},
        {R"({"releves":[]} {})", false},
        {R"({"releves":[])", false},
        {R"({"releves":[],})", false},
        {R"({"releves":[],"x":)" + imbrique(128) + "}", false},
        {R"({"releves":[],"x":)" + imbrique(100000) + "}", false},
        {"{\"releves\":[]}\0"s, false},
        {"{\"releves\":[]\0}"s, false},
        {historique(releve("\"libre\":1,\"total\":2,\"duree_s\":0,\"tailles\":{\"a\0\":1}")), false},
        {historique(releve("\"libre\":1,\"total\":2,\"duree_s\":0,\"tailles\":{\"\xFF\":1}")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"\ud800":1})")), false},
        // Each field missing, repeated, null or of another type.
        {historique(releve(R"("total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"total":2,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0)")), false},
        {historique(R"({"libre":1,"total":2,"duree_s":0,"tailles":{}})"), false},
        {historique(releve(R"("date":"e","libre":1,"total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"libre":1,"total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{},"tailles":{})")), false},
        {historique(R"({"date":null,"libre":1,"total":2,"duree_s":0,"tailles":{}})"), false},
        {historique(R"({"date":5,"libre":1,"total":2,"duree_s":0,"tailles":{}})"), false},
        {historique(releve(R"("libre":null,"total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":1.0,"total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":1e2,"total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":-1,"total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":"1","total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":true,"total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":[1],"total":2,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"total":18446744073709551616,"duree_s":0,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":null,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":"1","tailles":{})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":1e309,"tailles":{})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":null)")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":[])")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"a":-1})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"a":1.5})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"a":null})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"a":"1"})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"a":{}})")), false},
        {historique(releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"a":[1]})")), false},
        // One faulty reading fails the whole history.
        {historique(complet + "," + releve(R"("libre":1,"total":2,"duree_s":0,"tailles":{"a":true})")), false},
        // The array form: five fields, no more, no fewer.
        {R"([[["d",1,2,3]]])", false},
        {R"([[["d",1,2,3,{},null]]])", false},
        {R"([[[1,1,2,3,{}]]])", false},
        {R"([[["d",1,2,3,[]]]])", false},
    });
}

// Repeats the comparison for points, whose list holds pairs instead of objects with named fields.
// A pair has its own ways to fail: empty, too short, too long, swapped, or with null or an array
// in either place.
TEST(JsonDirect, PointsCommeParLaValeur) {
    comparer<Points>({
        {R"({"points":[]})", true},
        {"[[]]", true},
        {R"({"points":[["2026-01-01T00:00:00+01:00",123],["x",0],["x",-0]]})", true},
        {R"([[["d",18446744073709551615]]])", true},
        {R"({"a":[1,{"b":null}],"points":[["d",1]],"a":2})", true},
        {R"({"points":[["d\u0000",1]]})", true},

        {"", false},
        {"{}", false},
        {"[]", false},
        {"[[],[]]", false},
        {"true", false},
        {R"({"points":null})", false},
        {R"({"points":{}})", false},
        {R"({"points":[["d",1]],"points":[]})", false},
        {R"({"points":[[]]})", false},
        {R"({"points":[["d"]]})", false},
        {R"({"points":[["d",1,2]]})", false},
        {R"({"points":[[1,"d"]]})", false},
        {R"({"points":[{"date":"d","libre":1}]})", false},
        {R"({"points":[null]})", false},
        {R"({"points":["d"]})", false},
        {R"({"points":[[null,1]]})", false},
        {R"({"points":[["d",null]]})", false},
        {R"({"points":[["d",1.0]]})", false},
        {R"({"points":[["d",-1]]})", false},
        {R"({"points":[["d",18446744073709551616]]})", false},
        {R"({"points":[["d",[1]]]})", false},
        {R"({"points":[[["d"],1]]})", false},
        {R"({"points":[["d",1]]} x)", false},
        {R"({"points":[],"x":)" + imbrique(128) + "}", false},
        {"{\"points\":[]}\0"s, false},
        {"{\"points\":[[\"d\0\",1]]}"s, false},
    });
}
