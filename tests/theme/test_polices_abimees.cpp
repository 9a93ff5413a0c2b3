// Damaged fonts made here, each under every file name the program reads: the
// atlas still builds and a frame still draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <imgui.h>

#include "aide/police_fixture.hpp"
#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "theme/theme.hpp"
#include "theme/truetype.hpp"
#include "trame_theme.hpp"

using namespace tolvex;
using namespace tolvex::theme;
using test::une_trame;
namespace fs = std::filesystem;

namespace {

// Characters the damaged fonts claim: Latin letters for the four faces,
// and what only a fallback could give.
const std::vector<char32_t> texte_latin = [] {
    std::vector<char32_t> v;
    for (char32_t c = U'A'; c <= U'Z'; ++c) v.push_back(c);
    for (char32_t c = U'a'; c <= U'z'; ++c) v.push_back(c);
    return v;
}();
const std::vector<char32_t> nouveaux{U'日', U'本', U'🎬', U'⛭', U'Ж'};

// 52 letters and the 5 new characters: 57, which with glyph 0 makes the 58 glyphs the CFF case
// writes into maxp.
std::vector<char32_t> reclames() {
    std::vector<char32_t> v = texte_latin;
    v.insert(v.end(), nouveaux.begin(), nouveaux.end());
    return v;
}

// The reference points into t and holds only until a_la_fin moves the entries, so a case must edit
// first and call a_la_fin last. A missing name throws rather than leaving the font undamaged.
std::vector<std::uint8_t>& table(test::Tables& t, const std::string& nom) {
    for (auto& [n, octets] : t)
        if (n == nom) return octets;
    throw std::runtime_error("no table " + nom);
}

// The table moved last in the file, so that reading past it reads past the data.
void a_la_fin(test::Tables& t, const std::string& nom) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].first != nom) continue;
        auto paire = std::move(t[i]);
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
        t.push_back(std::move(paire));
        return;
    }
}

// Font tables are big-endian, so the high byte goes first. at() throws if the offset lies outside
// the table.
void poser16(std::vector<std::uint8_t>& v, std::size_t pos, std::uint32_t valeur) {
    v.at(pos) = static_cast<std::uint8_t>(valeur >> 8);
    v.at(pos + 1) = static_cast<std::uint8_t>(valeur);
}
void poser32(std::vector<std::uint8_t>& v, std::size_t pos, std::uint32_t valeur) {
    poser16(v, pos, valeur >> 16);
    poser16(v, pos + 2, valeur & 0xFFFF);
}

std::vector<std::uint8_t> octets16(std::initializer_list<std::uint32_t> valeurs) {
    std::vector<std::uint8_t> v;
    for (std::uint32_t x : valeurs) test::detail::ecrire16(v, x);
    return v;
}

struct Abimee {
    const char* quoi;
    std::vector<std::uint8_t> octets;
};

// Offsets inside the fixture's tables: cmap's one subtable starts at 12;
// head's unitsPerEm at 18; hhea's numberOfHMetrics at 34; maxp's numGlyphs at 4.
std::vector<Abimee> polices_abimees() {
    std::vector<Abimee> cas;
    // Each case starts from fresh fixture tables, so the damage of one never reaches the next.
    auto ajouter = [&](const char* quoi, auto abimer) {
        test::Tables t = test::tables_fixture(reclames());
        abimer(t);
        cas.push_back({quoi, test::assembler_police(t)});
    };
    ajouter("hmtx cut short", [](test::Tables& t) {
        // Room for one advance and its side bearing, far short of 58 glyphs.
        table(t, "hmtx").resize(4);
        a_la_fin(t, "hmtx");
    });
    ajouter("more horizontal metrics than glyphs", [](test::Tables& t) {
        // 65535 metrics of 4 bytes would take 262140 bytes, far more than the table has.
        poser16(table(t, "hhea"), 34, 0xFFFF);
        a_la_fin(t, "hmtx");
    });
    ajouter("cmap encoding records past the table", [](test::Tables& t) {
        auto& cmap = table(t, "cmap");
        // The header claims 65535 records of 8 bytes. After the cut 12 bytes remain, the 4 of the
        // header and one record, whose subtable would start right at the end.
        poser16(cmap, 2, 0xFFFF);
        cmap.resize(12);
        a_la_fin(t, "cmap");
    });
    ajouter("cmap format 0 past the table", [](test::Tables& t) {
        // The subtable at 12 gives its length as 262, 6 of header and 256 of glyph numbers, yet
        // the table stops after the 6, at byte 18.
        table(t, "cmap") = octets16({0, 1, 3, 1, 0, 12, 0, 262, 0});
        a_la_fin(t, "cmap");
    });
    ajouter("cmap format 4 segments past the table", [](test::Tables& t) {
        // 0xFFFE is twice the segment count: 32767 segments. The search fields agree with it
        // (0x8000 + 0x7FFE = 0xFFFE), so the header looks consistent while a single end code,
        // 0x0041, follows.
        table(t, "cmap") = octets16({0, 1, 3, 1, 0, 12, 4, 0xFFFF, 0, 0xFFFE, 0x8000, 14, 0x7FFE, 0x0041});
        a_la_fin(t, "cmap");
    });
    ajouter("cmap format 12 groups past the table", [](test::Tables& t) {
        auto& cmap = table(t, "cmap");
        // The group count sits 12 bytes into the subtable and claims 268435455 groups; the cut
        // leaves the 16-byte header and one group of 12.
        poser32(cmap, 12 + 12, 0x0FFFFFFF);
        cmap.resize(12 + 16 + 12);
        a_la_fin(t, "cmap");
    });
    ajouter("composite glyph naming itself", [](test::Tables& t) {
        auto& glyf = table(t, "glyf");
        auto& loca = table(t, "loca");
        const std::size_t glyphes = loca.size() / 4 - 1;
        glyf.clear();
        loca.clear();
        // Two equal offsets make glyph 0 empty. Every other glyph takes 8 words, so glyph g ends
        // at 16 * g and loca gets back its count of one offset more than there are glyphs.
        test::detail::ecrire32(loca, 0);
        test::detail::ecrire32(loca, 0);
        for (std::size_t g = 1; g < glyphes; ++g) {
            // numberOfContours -1, a box, then one component: itself.
            for (std::uint32_t v : {0xFFFFu, 0u, 0u, 900u, 700u, 0x0002u, static_cast<std::uint32_t>(g), 0u})
                test::detail::ecrire16(glyf, v);
            test::detail::ecrire32(loca, static_cast<std::uint32_t>(glyf.size()));
        }
    });
    ajouter("loca past glyf", [](test::Tables& t) {
        auto& loca = table(t, "loca");
        // The new offsets still rise by 4, so their order gives nothing away; from the third one
        // on (0x7FFFFF08) they point almost 2 GiB into glyf.
        for (std::size_t pos = 8; pos < loca.size(); pos += 4) poser32(loca, pos, 0x7FFFFF00 + static_cast<std::uint32_t>(pos));
    });
    ajouter("glyph box of 250 ems", [](test::Tables& t) {
        // 16000 units at 64 to the em make the 250 ems: an em of 14 pixels would give a glyph 3500
        // pixels wide.
        poser16(table(t, "head"), 18, 64);  // unitsPerEm
        auto& glyf = table(t, "glyf");
        // Each glyph (34 bytes): its box, then the square's deltas made
        // to reach (16000, 16000).
        for (std::size_t g = 0; g + 34 <= glyf.size(); g += 34) {
            poser16(glyf, g + 6, 16000);
            poser16(glyf, g + 8, 16000);
            poser16(glyf, g + 20, 15900);
            // As a signed 16-bit value, 0x10000 - 15900 is -15900: it undoes the delta of 15900
            // and brings the outline back.
            poser16(glyf, g + 24, 0x10000 - 15900);
            poser16(glyf, g + 30, 16000);
        }
    });
    // Scaling divides by unitsPerEm, so zero has to be caught before a size is worked out.
    ajouter("no units per em", [](test::Tables& t) { poser16(table(t, "head"), 18, 0); });
    ajouter("no glyph in maxp", [](test::Tables& t) { poser16(table(t, "maxp"), 4, 0); });
    {
        // CFF outlines whose name INDEX runs past the table.
        test::Tables t = test::tables_fixture(reclames());
        t.erase(std::remove_if(t.begin(), t.end(), [](const auto& p) { return p.first == "glyf" || p.first == "loca"; }),
                t.end());
        std::vector<std::uint8_t> cff{1, 0, 4, 4};
        // 32767 names need 32768 offsets; four follow, and they don't even rise.
        test::detail::ecrire16(cff, 0x7FFF);  // count
        cff.push_back(4);                     // offSize
        for (std::uint32_t o : {1u, 0x7FFFFFF0u, 0x10u, 0x20u}) test::detail::ecrire32(cff, o);
        t.emplace_back("CFF ", std::move(cff));
        // The short maxp that goes with CFF outlines: version 0.5 and the glyph count, here 58,
        // which fits in the low byte.
        table(t, "maxp") = {0, 0, 0x50, 0, 0, static_cast<std::uint8_t>(reclames().size() + 1)};
        cas.push_back({"CFF with a broken INDEX", test::assembler_police(t, 0x4F54544F)});
    }
    return cas;
}

// Every file name the program reads in the fonts folder.
const char* const noms_lus[] = {"segoeui.ttf", "seguisb.ttf", "bahnschrift.ttf", "CascadiaMono.ttf", "seguisym.ttf",
                                "seguiemj.ttf", "YuGothM.ttc", "msyh.ttc", "malgun.ttf"};

class PolicesAbimees : public ::testing::Test {
protected:
    void SetUp() override {
        natif_ = fs::temp_directory_path() / ("tolvex-abimees-" + std::to_string(std::random_device{}()));
        fs::create_directories(natif_ / "Fonts");
        windir_avant_ = lire_variable("WINDIR");
        definir_variable("WINDIR", chemin_depuis_natif(natif_));
    }
    void TearDown() override {
        definir_variable("WINDIR", windir_avant_.value_or(""));
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::error_code e;
        fs::remove_all(natif_, e);
    }
    void poser_partout(const std::vector<std::uint8_t>& octets) {
        for (const char* nom : noms_lus) {
            const std::string n = nom;
            const std::vector<std::uint8_t> f = n.ends_with(".ttc") ? test::collection_fixture(octets) : octets;
            std::ofstream sortie(natif_ / "Fonts" / nom, std::ios::binary | std::ios::trunc);
            sortie.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
        }
    }

    fs::path natif_;
    std::optional<std::string> windir_avant_;
};

}  // namespace

TEST_F(PolicesAbimees, LAtlasSeConstruitEtUneTrameSeDessine) {
    for (const Abimee& c : polices_abimees()) {
        SCOPED_TRACE(c.quoi);
        poser_partout(c.octets);
        ImGuiContext* contexte = ImGui::CreateContext();
        installer_theme(contexte);
        ImGui::SetCurrentContext(contexte);
        ASSERT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
        une_trame(contexte);
        // This brings in the damaged fallback files too. The build runs off this thread, so the
        // wait has to come before the second check.
        actualiser_polices(contexte, nouveaux);
        attendre_polices(contexte);
        ImGui::SetCurrentContext(contexte);
        ASSERT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
        // The default fonts behind still give what the damaged ones lack.
        for (Famille f : {Famille::Proportionnelle, Famille::Gras, Famille::Monospace}) {
            // é is not among the characters the damaged fonts claim, Ж is: a glyph they lack and
            // one they claim but may not deliver must both be there in the end.
            ImFont* p = police(f, tailles_construites(f).front());
            ASSERT_NE(p, nullptr);
            EXPECT_NE(p->FindGlyphNoFallback(U'é'), nullptr);
            EXPECT_NE(p->FindGlyphNoFallback(U'Ж'), nullptr);
        }
        une_trame(contexte);
        ImGui::DestroyContext(contexte);
    }
}

TEST(PolicesAbimeesSeules, LeControleEtLaRechercheDeGlyphesNeLisentQueLesDonnees) {
    // Straight through the check and the glyph look-up, each face on its own.
    for (const Abimee& c : polices_abimees()) {
        SCOPED_TRACE(c.quoi);
        for (const std::vector<std::uint8_t>& f : {c.octets, test::collection_fixture(c.octets)}) {
            // Either verdict is allowed here. A refused font must then yield no glyphs and a
            // height of 0, never a partial answer.
            if (!police_valide(f)) {
                EXPECT_TRUE(glyphes_presents(f, 0, nouveaux).empty());
                EXPECT_EQ(hauteur_en_em(f), 0.0f);
                continue;
            }
            for (char32_t g : glyphes_presents(f, 0, reclames()))
                EXPECT_NE(std::find(reclames().begin(), reclames().end(), g), reclames().end());
            const float em = hauteur_en_em(f);
            EXPECT_TRUE(std::isfinite(em) && em >= 0) << em;
        }
    }
}
