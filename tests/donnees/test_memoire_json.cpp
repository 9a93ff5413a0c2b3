// What reading a history or points file costs in memory: its own program,
// since it replaces the allocation functions to count the bytes in use.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "donnees/json.hpp"

namespace {

std::atomic<std::size_t> en_usage{0};
std::atomic<std::size_t> pic{0};

// Each block carries its size in front, so that a release knows what it frees.
constexpr std::size_t entete = alignof(std::max_align_t);

void* allouer(std::size_t n) {
    void* p = std::malloc(n + entete);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    const std::size_t total = en_usage.fetch_add(n) + n;
    std::size_t ancien = pic.load();
    while (total > ancien && !pic.compare_exchange_weak(ancien, total)) {
    }
    return static_cast<char*>(p) + entete;
}

void liberer(void* p) noexcept {
    if (!p) return;
    void* bloc = static_cast<char*>(p) - entete;
    en_usage.fetch_sub(*static_cast<std::size_t*>(bloc));
    std::free(bloc);
}

}  // namespace

void* operator new(std::size_t n) { return allouer(n); }
void* operator new[](std::size_t n) { return allouer(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allouer(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { liberer(p); }
void operator delete[](void* p) noexcept { liberer(p); }
void operator delete(void* p, std::size_t) noexcept { liberer(p); }
void operator delete[](void* p, std::size_t) noexcept { liberer(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { liberer(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { liberer(p); }

using namespace tolvex;

namespace {

// The most bytes in use at once while reading the text, beyond those in
// use before: the record read included.
template <class T>
std::size_t pic_de_lecture(const std::string& texte, T& lu) {
    pic = en_usage.load();
    const std::size_t avant = en_usage.load();
    {
        auto r = lire_json<T>(texte);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.erreur());
        if (r.ok()) lu = std::move(r).valeur();
    }
    return pic.load() - avant;
}

// Paths of the shape a drive gives, as the walker records them.
Historique historique_de(int releves, int dossiers) {
    Historique h;
    for (int k = 0; k < releves; ++k) {
        Releve r{"2026-12-31T10:15:00.123+01:00", 123'456'789'012, 2'000'000'000'000, 142.5, {}};
        r.tailles["C:\\"] = 1'500'000'000'000;
        for (int i = 0; i < dossiers; ++i)
            r.tailles["C:\\Users\\utilisateur\\projet-" + std::to_string(i / 50) + "\\src-" + std::to_string(i)] =
                (std::uint64_t{1} << 28) + static_cast<std::uint64_t>(k * dossiers + i);
        h.releves.push_back(std::move(r));
    }
    return h;
}

Points points_de(int n) {
    Points p;
    for (int i = 0; i < n; ++i)
        p.points.emplace_back("2026-12-" + std::to_string(10 + i % 20) + "T10:15:00.123+01:00",
                              90 * (std::uint64_t{1} << 30) + static_cast<std::uint64_t>(i));
    return p;
}

}  // namespace

// With the file's own bytes, a reading holds at most about three times the
// file's size: the records read are at most twice its size at any moment.
TEST(MemoireJson, LectureAuPlusDeuxFoisLaTailleDuTexte) {
    {
        const Historique h = historique_de(10, 4000);
        const std::string texte = ecrire_json(h);
        Historique lu;
        const std::size_t octets = pic_de_lecture(texte, lu);
        EXPECT_EQ(lu, h);
        // The count sees the allocations: the paths alone are held on the heap.
        std::size_t chemins = 0;
        for (const Releve& r : lu.releves)
            for (const auto& [chemin, taille] : r.tailles) chemins += chemin.size();
        EXPECT_GE(octets, chemins);
        EXPECT_LE(octets, 2 * texte.size()) << octets << " bytes for a text of " << texte.size();
    }
    {
        const Points p = points_de(2000);
        const std::string texte = ecrire_json(p);
        Points lu;
        const std::size_t octets = pic_de_lecture(texte, lu);
        EXPECT_EQ(lu, p);
        EXPECT_GE(octets, p.points.size() * (sizeof(Point) + p.points.front().first.size()));
        EXPECT_LE(octets, 2 * texte.size()) << octets << " bytes for a text of " << texte.size();
    }
}
