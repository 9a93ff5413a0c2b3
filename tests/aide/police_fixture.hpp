#pragma once
// Small TrueType fonts made by the tests: one square glyph for each given
// character, all of one advance, so that a test can tell which font drew a
// character. Just the tables a TrueType font needs (cmap format 12, head,
// hhea, maxp, hmtx, loca, glyf).
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolvex::test {

inline constexpr int unites_par_em = 1000;

namespace detail {

inline void ecrire16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(static_cast<std::uint8_t>(v >> 8));
    o.push_back(static_cast<std::uint8_t>(v));
}
inline void ecrire32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    ecrire16(o, v >> 16);
    ecrire16(o, v & 0xFFFF);
}
inline void ecrire32_a(std::vector<std::uint8_t>& o, std::size_t pos, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) o[pos + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace detail

using Tables = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// The tables of police_fixture, in file order, for tests that damage one.
inline Tables tables_fixture(std::vector<char32_t> caracteres, std::uint32_t avance = 1500) {
    using namespace detail;
    std::sort(caracteres.begin(), caracteres.end());
    caracteres.erase(std::unique(caracteres.begin(), caracteres.end()), caracteres.end());
    const std::uint32_t glyphes = static_cast<std::uint32_t>(caracteres.size()) + 1;  // .notdef first

    Tables tables;
    {
        std::vector<std::uint8_t> t;  // cmap: one Unicode full-repertoire subtable
        ecrire16(t, 0);
        ecrire16(t, 1);
        ecrire16(t, 3);
        ecrire16(t, 10);
        ecrire32(t, 12);
        ecrire16(t, 12);
        ecrire16(t, 0);
        ecrire32(t, 16 + 12 * static_cast<std::uint32_t>(caracteres.size()));
        ecrire32(t, 0);
        ecrire32(t, static_cast<std::uint32_t>(caracteres.size()));
        for (std::size_t i = 0; i < caracteres.size(); ++i) {
            ecrire32(t, caracteres[i]);
            ecrire32(t, caracteres[i]);
            ecrire32(t, static_cast<std::uint32_t>(i + 1));
        }
        tables.emplace_back("cmap", std::move(t));
    }
    {
        std::vector<std::uint8_t> glyf, loca;
        ecrire32(loca, 0);
        ecrire32(loca, 0);  // .notdef: no outline
        for (std::size_t i = 0; i < caracteres.size(); ++i) {
            const std::uint32_t bord = avance - 100;
            ecrire16(glyf, 1);  // one contour
            for (std::uint32_t v : {100u, 0u, bord, 700u}) ecrire16(glyf, v);
            ecrire16(glyf, 3);  // last point
            ecrire16(glyf, 0);  // no instructions
            for (int p = 0; p < 4; ++p) glyf.push_back(0x01);  // on the curve, 16-bit deltas
            for (std::int32_t dx : {100, static_cast<std::int32_t>(bord) - 100, 0, 100 - static_cast<std::int32_t>(bord)})
                ecrire16(glyf, static_cast<std::uint16_t>(dx));
            for (std::int32_t dy : {0, 0, 700, 0}) ecrire16(glyf, static_cast<std::uint16_t>(dy));
            ecrire32(loca, static_cast<std::uint32_t>(glyf.size()));
        }
        std::vector<std::uint8_t> hmtx;
        for (std::uint32_t g = 0; g < glyphes; ++g) {
            ecrire16(hmtx, avance);
            ecrire16(hmtx, 100);
        }
        std::vector<std::uint8_t> head;
        ecrire32(head, 0x00010000);
        ecrire32(head, 0x00010000);
        ecrire32(head, 0);
        ecrire32(head, 0x5F0F3CF5);
        ecrire16(head, 0);
        ecrire16(head, unites_par_em);
        for (int i = 0; i < 4; ++i) ecrire32(head, 0);  // dates
        for (std::uint32_t v : {0u, 0u, avance, 800u}) ecrire16(head, v);
        ecrire16(head, 0);
        ecrire16(head, 8);
        ecrire16(head, 2);
        ecrire16(head, 1);  // long offsets in loca
        ecrire16(head, 0);
        std::vector<std::uint8_t> hhea;
        ecrire32(hhea, 0x00010000);
        ecrire16(hhea, 800);
        ecrire16(hhea, static_cast<std::uint16_t>(-200));
        ecrire16(hhea, 0);
        ecrire16(hhea, avance);
        for (int i = 0; i < 11; ++i) ecrire16(hhea, 0);
        ecrire16(hhea, glyphes);
        std::vector<std::uint8_t> maxp;
        ecrire32(maxp, 0x00005000);
        ecrire16(maxp, glyphes);
        tables.emplace_back("glyf", std::move(glyf));
        tables.emplace_back("head", std::move(head));
        tables.emplace_back("hhea", std::move(hhea));
        tables.emplace_back("hmtx", std::move(hmtx));
        tables.emplace_back("loca", std::move(loca));
        tables.emplace_back("maxp", std::move(maxp));
    }

    return tables;
}

// A font file of tables, in their order, under the sfnt version given.
inline std::vector<std::uint8_t> assembler_police(const Tables& tables, std::uint32_t version = 0x00010000) {
    using namespace detail;
    std::vector<std::uint8_t> f;
    ecrire32(f, version);
    ecrire16(f, static_cast<std::uint32_t>(tables.size()));
    for (int i = 0; i < 3; ++i) ecrire16(f, 0);
    std::size_t position = 12 + 16 * tables.size();
    for (const auto& [nom, t] : tables) {
        for (char c : nom) f.push_back(static_cast<std::uint8_t>(c));
        ecrire32(f, 0);
        ecrire32(f, static_cast<std::uint32_t>(position));
        ecrire32(f, static_cast<std::uint32_t>(t.size()));
        position += (t.size() + 3) / 4 * 4;
    }
    for (const auto& [nom, t] : tables) {
        f.insert(f.end(), t.begin(), t.end());
        f.resize((f.size() + 3) / 4 * 4, 0);
    }
    return f;
}

// A font whose glyph for each character of caracteres is a square, avance
// units wide (the em is 1000 units high: ascent 800, descent 200).
inline std::vector<std::uint8_t> police_fixture(std::vector<char32_t> caracteres, std::uint32_t avance = 1500) {
    return assembler_police(tables_fixture(std::move(caracteres), avance));
}

// The same font as the only face of a .ttc collection.
inline std::vector<std::uint8_t> collection_fixture(const std::vector<std::uint8_t>& police) {
    using namespace detail;
    constexpr std::uint32_t entete = 16;
    std::vector<std::uint8_t> c;
    ecrire32(c, 0x74746366);  // "ttcf"
    ecrire32(c, 0x00010000);
    ecrire32(c, 1);
    ecrire32(c, entete);
    c.insert(c.end(), police.begin(), police.end());
    // Table offsets count from the start of the file.
    const std::uint32_t tables = std::uint32_t(c[entete + 4]) << 8 | c[entete + 5];
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t entree = entete + 12 + 16 * i + 8;
        const std::uint32_t avant = std::uint32_t(c[entree]) << 24 | std::uint32_t(c[entree + 1]) << 16 |
                                    std::uint32_t(c[entree + 2]) << 8 | c[entree + 3];
        ecrire32_a(c, entree, avant + entete);
    }
    return c;
}

}  // namespace tolvex::test
