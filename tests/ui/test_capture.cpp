/*
 * Saves small known images to a temporary folder and reads the bytes back, checking the PNG and
 * BMP headers and pixels against the source. Saving also takes an atomic flag, which must end up
 * true whether or not a file was written. Further tests check how a requested path becomes either
 * one image of a given tab or a folder of six, and sample a few pixels of the decoded icon. The
 * fixture gives each capture test its own folder, so a file found there can only come from that
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ui/capture.hpp"
#include "ui/icone.hpp"
#include "ui/image.hpp"

using namespace tolvex::ui;
namespace fs = std::filesystem;

namespace {

class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number in the name keeps two runs at the same time from sharing, and then
        // deleting, one folder.
        dossier_ = fs::temp_directory_path() / ("tolvex-capture-" + std::to_string(std::random_device{}()));
        fs::create_directories(dossier_);
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure instead of throwing, so a file that is
        // still held does not fail the test.
        std::error_code e;
        fs::remove_all(dossier_, e);
    }
    fs::path chemin(const char* nom) const { return dossier_ / nom; }

    // Binary mode keeps line-end bytes as they are on Windows. A file that cannot be opened gives
    // an empty vector, which the size checks of the callers catch.
    static std::vector<std::uint8_t> lire(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // PNG stores its integers with the high byte first: 00 00 00 03 reads as 3. Each byte is
    // widened before the shift, since a promoted int could overflow at 24 bits. The caller makes
    // sure that i + 3 is in range.
    static std::uint32_t be32(const std::vector<std::uint8_t>& o, std::size_t i) {
        return std::uint32_t{o[i]} << 24 | std::uint32_t{o[i + 1]} << 16 | std::uint32_t{o[i + 2]} << 8 | o[i + 3];
    }
    // The same for BMP, which stores the low byte first: 03 00 00 00 reads as 3.
    static std::uint32_t le32(const std::vector<std::uint8_t>& o, std::size_t i) {
        return std::uint32_t{o[i]} | std::uint32_t{o[i + 1]} << 8 | std::uint32_t{o[i + 2]} << 16 |
               std::uint32_t{o[i + 3]} << 24;
    }

    // 3 x 2: distinct colours so that a swapped channel or row shows.
    static Image petite_image() {
        Image image;
        image.largeur = 3;
        image.hauteur = 2;
        // Four bytes a pixel, top row first, 24 bytes in all. The last pixel has an alpha of 128,
        // so a writer that forces full opacity shows too.
        image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                      16, 25, 28, 255, 242, 243, 240, 255, 180, 43, 34, 128};
        return image;
    }

    fs::path dossier_;
};

}  // namespace

TEST_F(Capture, PngRelu) {
    std::atomic<bool> faite{false};
    const Image image = petite_image();
    enregistrer_capture(chemin("onglet.png"), faite, image);
    EXPECT_TRUE(faite.load());
    const auto octets = lire(chemin("onglet.png"));
    // Past 24 bytes, the signature and both sizes read below are in range: the last one ends at
    // byte 23.
    ASSERT_GT(octets.size(), 24u);
    EXPECT_EQ(std::vector<std::uint8_t>(octets.begin(), octets.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    // The width follows the 8 bytes of signature, 4 of chunk length and 4 of chunk type, hence
    // offset 16; the height comes right after it.
    EXPECT_EQ(be32(octets, 16), 3u);
    EXPECT_EQ(be32(octets, 20), 2u);
    const auto relue = decoder_png(octets);
    ASSERT_TRUE(relue);
    EXPECT_EQ(relue->largeur, 3u);
    EXPECT_EQ(relue->hauteur, 2u);
    EXPECT_EQ(relue->rgba, image.rgba);
}

TEST_F(Capture, BmpQuelleQueSoitLaCasse) {
    std::atomic<bool> faite{false};
    const Image image = petite_image();
    enregistrer_capture(chemin("onglet.BMP"), faite, image);
    EXPECT_TRUE(faite.load());
    const auto octets = lire(chemin("onglet.BMP"));
    // A BMP starts with a 14-byte file header and an information header of at least 40, so 54
    // bytes come before any pixel.
    ASSERT_GT(octets.size(), 54u);
    EXPECT_EQ(octets[0], 'B');
    EXPECT_EQ(octets[1], 'M');
    // The header repeats the size of the whole file at offset 2, which must match what is on disk.
    EXPECT_EQ(le32(octets, 2), octets.size());
    EXPECT_EQ(le32(octets, 18), 3u);
    EXPECT_EQ(le32(octets, 22), 2u);  // bottom-up rows
    // Bits per pixel: 32, so the alpha channel has its place and the rows need no padding.
    EXPECT_EQ(octets[28], 32);
    // The first stored pixel is the bottom-left one, in BGRA.
    const std::size_t pixels = le32(octets, 10);
    ASSERT_GE(octets.size(), pixels + 4);
    // The bottom-left pixel of the source is 16, 25, 28 in RGB, so it is stored as 28, 25, 16.
    EXPECT_EQ(octets[pixels + 0], 28);
    EXPECT_EQ(octets[pixels + 1], 25);
    EXPECT_EQ(octets[pixels + 2], 16);
}

TEST_F(Capture, RienDEcritMaisLaSequenceAvance) {
    Image courte = petite_image();
    // 23 bytes where 3 x 2 pixels need 24.
    courte.rgba.pop_back();
    Image demesuree;
    // Width times height times 4 does not fit in 64 bits. In 32 bits it would wrap to 4, less than
    // the 16 bytes present, so a careless size check could let it through.
    demesuree.largeur = 0xFFFFFFFFu;
    demesuree.hauteur = 0xFFFFFFFFu;
    demesuree.rgba.resize(16);
    Image vide;
    struct Cas {
        const char* nom;
        const Image* image;
    };
    const Image bonne = petite_image();
    // The first three pair a good image with a name of no supported extension, the last three a
    // supported extension with a bad image, so each refusal has a single cause.
    const Cas cas[] = {
        {"onglet.jpg", &bonne},
        {"onglet.", &bonne},
        {"onglet", &bonne},
        {"courte.png", &courte},
        {"demesuree.png", &demesuree},
        {"vide.bmp", &vide},
    };
    for (const auto& c : cas) {
        // A new flag for each case, since one already true would hide a call that never sets it.
        std::atomic<bool> faite{false};
        enregistrer_capture(chemin(c.nom), faite, *c.image);
        EXPECT_TRUE(faite.load()) << c.nom;
        EXPECT_FALSE(fs::exists(chemin(c.nom))) << c.nom;
    }
    std::atomic<bool> faite{false};
    // Saving does not create a missing parent folder, whereas preparer_capture does, as tested
    // below.
    enregistrer_capture(dossier_ / "absent" / "onglet.png", faite, bonne);
    EXPECT_TRUE(faite.load());
    EXPECT_FALSE(fs::exists(dossier_ / "absent"));
}

TEST_F(Capture, FichierOuDossierSelonLeDernierComposant) {
    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
    const auto texte = [](const fs::path& p) {
        // The character type of u8string depends on the language standard; copying through
        // iterators gives a std::string either way.
        const auto u = p.u8string();
        return std::string(u.begin(), u.end());
    };
    // Without a requested path there is nothing to prepare.
    EXPECT_FALSE(tolvex::preparer_capture(std::nullopt, 3));

    struct Cas {
        const char* nom;  // under the test folder, '/' for the separator
        bool separateur;  // the text ends with a separator
        bool fichier;     // one image of the start tab, else the six of a folder
    };
    const Cas cas[] = {
        {"tab.png", false, true},
        {"shot.", false, true},        // an empty extension still names a file
        {"img", false, false},
        {".shots", false, false},      // its only dot is its first character
        {"v1.2/img", false, false},    // a dot in a parent does not count
        {"a/b/img", false, false},     // missing parents are created
        {"arbre.png", true, true},     // the last component comes before the separator
        {"dossier", true, false},
    };
    for (const Cas& c : cas) {
        const std::string suffixe = c.separateur ? sep : std::string();
        const fs::path p = dossier_ / fs::path(c.nom).make_preferred();
        const std::string chemin = texte(p) + suffixe;
        // Tab 3 matters only when the path names a file; a folder gets the same list as
        // preparer_captures, whatever the start tab.
        const auto captures = tolvex::preparer_capture(chemin, 3);
        ASSERT_TRUE(captures) << chemin;
        if (c.fichier) {
            ASSERT_EQ(captures->size(), 1u) << chemin;
            EXPECT_EQ(captures->front().onglet, 3) << chemin;
            EXPECT_EQ(texte(captures->front().chemin), chemin);
            // Preparing a file only names it: nothing is on disk until the capture is saved.
            EXPECT_FALSE(fs::exists(tolvex::chemin_capture(chemin))) << chemin;
        } else {
            const fs::path dossier = tolvex::chemin_capture(chemin);
            EXPECT_TRUE(fs::is_directory(dossier)) << chemin;
            EXPECT_EQ(*captures, tolvex::preparer_captures(dossier)) << chemin;
        }
    }
    const auto six = tolvex::preparer_captures(dossier_);
    const char* noms[] = {"1-bilan.png", "2-croissance.png", "3-explorer.png",
                          "4-catalogue.png", "5-historique.png", "6-reglages.png"};
    ASSERT_EQ(six.size(), 6u);
    // Tabs count from 0 and file names from 1, so tab 0 goes to 1-bilan.png.
    for (std::uint8_t i = 0; i < 6; ++i) {
        EXPECT_EQ(six[i].onglet, i);
        EXPECT_EQ(six[i].chemin, dossier_ / noms[i]);
    }
}

TEST(Icone, SeDecodeEn128SurFondTransparent) {
    const auto icone = decoder_icone();
    ASSERT_TRUE(icone);
    ASSERT_EQ(icone->largeur, 128u);
    ASSERT_EQ(icone->hauteur, 128u);
    // Points at the four RGBA bytes of a pixel, rows from the top: (8, 64) is pixel 64 * 128 + 8 =
    // 8200, at byte 32800. The size checks above must come first, as the width is fixed here.
    auto pixel = [&](int x, int y) { return &icone->rgba[(std::size_t(y) * 128 + x) * 4]; };
    EXPECT_EQ(pixel(0, 0)[3], 0);      // rounded corner
    EXPECT_EQ(pixel(127, 127)[3], 0);
    EXPECT_EQ(pixel(8, 64)[3], 255);   // the dark square
    EXPECT_LT(pixel(8, 64)[0], 64);
    EXPECT_GT(pixel(50, 64)[1], 150);  // the green bar
    EXPECT_LT(pixel(50, 64)[0], 100);
    EXPECT_EQ(pixel(93, 64)[0], 255);  // the white dot
}
