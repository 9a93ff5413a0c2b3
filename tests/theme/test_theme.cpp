/*
 * Tests the theme's fonts from file bytes to glyphs in the atlas: which family gets which font
 * list, what becomes of damaged files, and how characters beyond the start set are brought in. The
 * fixture keeps a temporary folder that tests fill and point WINDIR at before installer_theme
 * builds the first atlas. Missing characters then go through actualiser_polices, which notes them
 * and may start a build off the window's thread, and attendre_polices, after which the result is
 * in place. Tests make their ImGui context current again before reading its state, and destroy it
 * at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <imgui.h>

#include "aide/police_fixture.hpp"
#include "commun/chemin.hpp"
#include "commun/environnement.hpp"
#include "commun/utf.hpp"
#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "theme/truetype.hpp"
#include "trame_theme.hpp"

using namespace tolvex;
using namespace tolvex::theme;
using test::une_trame;
namespace fs = std::filesystem;

namespace {

using Liste = std::vector<std::string>;

// A fonts folder holding the given files; each one a real font (the
// default one under another name) so that ImGui can build it.
class DossierPolices : public ::testing::Test {
protected:
    // A random suffix keeps runs side by side from sharing a folder. Fonts is not created here,
    // because some tests need it missing; ecrire makes it on first use.
    void SetUp() override {
        natif_ = fs::temp_directory_path() / ("tolvex-polices-" + std::to_string(std::random_device{}()));
        fs::create_directories(natif_);
        windir_avant_ = lire_variable("WINDIR");
    }
    void TearDown() override {
        definir_variable("WINDIR", windir_avant_.value_or(""));
        std::error_code e;
        fs::remove_all(natif_, e);
    }
    // The folder as the program spells it (a Windows-style path).
    std::string dossier() const { return chemin_depuis_natif(natif_ / "Fonts"); }
    // For the tests that go through installer_theme, which finds the fonts folder by way of
    // WINDIR; dossier() is for the functions that take the folder itself.
    std::string windir() const { return chemin_depuis_natif(natif_); }

    void poser(std::initializer_list<const char*> fichiers) {
        const auto defaut = definitions_par_defaut();
        // All files get the same bytes, so only the file name decides which family a font serves.
        for (const char* f : fichiers) ecrire(f, defaut.donnees.at("defaut"));
    }
    void ecrire(const char* fichier, const std::vector<std::uint8_t>& octets) {
        fs::create_directories(natif_ / "Fonts");
        std::ofstream sortie(natif_ / "Fonts" / fichier, std::ios::binary);
        sortie.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    }

    fs::path natif_;
    std::optional<std::string> windir_avant_;
};

// The name is the font's key followed by its size, such as "ui 14". A null font or one without
// ConfigData gives an empty string, so a comparison fails instead of crashing.
std::string source(ImFont* police) {
    return police && police->ConfigData ? std::string(police->ConfigData->Name) : std::string();
}

}  // namespace

TEST(Theme, DossierDesPolices) {
    // nullopt stands for an unset WINDIR and gives the usual folder; a trailing backslash is not
    // doubled.
    EXPECT_EQ(dossier_polices(std::nullopt), "C:\\Windows\\Fonts");
    EXPECT_EQ(dossier_polices(std::string("D:\\Win")), "D:\\Win\\Fonts");
    EXPECT_EQ(dossier_polices(std::string("D:\\Win\\")), "D:\\Win\\Fonts");
    // Empty, not unset: relative to the current directory.
    EXPECT_EQ(dossier_polices(std::string()), "Fonts");
}

TEST(Theme, LesPolicesParDefautExistent) {
    const auto d = definitions_par_defaut();
    ASSERT_TRUE(d.donnees.count("defaut"));
    ASSERT_TRUE(d.donnees.count("defaut-mono"));
    // A real font takes far more than 100000 bytes, so an empty or stub entry would show here.
    EXPECT_GT(d.donnees.at("defaut").size(), 100000u);
    EXPECT_EQ(d.familles.at(Famille::Proportionnelle), Liste{"defaut"});
    // The mono list ends with "defaut", so that characters the mono face lacks still have a
    // source.
    EXPECT_EQ(d.familles.at(Famille::Monospace), (Liste{"defaut-mono", "defaut"}));
}

TEST_F(DossierPolices, FamillesSelonLesFichiersPresents) {
    {
        // A missing folder is no error: every family gets its default list, and no "ui" key is
        // left without data behind it.
        const auto d = construire_definitions(dossier());  // no folder at all
        EXPECT_EQ(d.familles.at(Famille::Proportionnelle), Liste{"defaut"});
        EXPECT_EQ(d.familles.at(Famille::Gras), Liste{"defaut"});
        EXPECT_EQ(d.familles.at(Famille::Chiffres), Liste{"defaut"});
        EXPECT_EQ(d.familles.at(Famille::Monospace), (Liste{"defaut-mono", "defaut"}));
        EXPECT_FALSE(d.donnees.count("ui"));
    }
    poser({"segoeui.ttf", "bahnschrift.ttf", "CascadiaMono.ttf"});
    {
        // Without seguisb.ttf, "gras" is the default list, without Segoe UI.
        const auto d = construire_definitions(dossier());
        EXPECT_EQ(d.familles.at(Famille::Proportionnelle), (Liste{"ui", "defaut"}));
        EXPECT_EQ(d.familles.at(Famille::Gras), Liste{"defaut"});
        EXPECT_EQ(d.familles.at(Famille::Chiffres), (Liste{"chiffres", "defaut"}));
        EXPECT_EQ(d.familles.at(Famille::Monospace), (Liste{"mono", "defaut-mono", "defaut"}));
        EXPECT_FALSE(d.donnees.count("ui-gras"));
    }
    poser({"seguisb.ttf"});
    // The three earlier files are still in the folder; seguisb.ttf alone is what turns Gras from
    // the default list to its own.
    EXPECT_EQ(construire_definitions(dossier()).familles.at(Famille::Gras), (Liste{"ui-gras", "defaut"}));
}

TEST_F(DossierPolices, InstalleLesPolicesEtLeTheme) {
    poser({"segoeui.ttf", "bahnschrift.ttf"});
    definir_variable("WINDIR", windir());
    ImGuiContext* contexte = ImGui::CreateContext();
    installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);

    // Each family at each size it is used at, first font as the files allow.
    struct Cas {
        Famille famille;
        float taille;
        const char* premiere;
    };
    // seguisb.ttf and CascadiaMono.ttf were not written, which is why Gras and Monospace start
    // with default fonts here.
    const Cas cas[] = {
        {Famille::Proportionnelle, 14, "ui 14"}, {Famille::Proportionnelle, 12, "ui 12"},
        {Famille::Proportionnelle, 11, "ui 11"}, {Famille::Proportionnelle, 13, "ui 13"},
        {Famille::Gras, 18, "defaut 18"},        {Famille::Gras, 14, "defaut 14"},
        {Famille::Gras, 12, "defaut 12"},        {Famille::Chiffres, 40, "chiffres 40"},
        {Famille::Chiffres, 16, "chiffres 16"},  {Famille::Chiffres, 15, "chiffres 15"},
        {Famille::Monospace, 12, "defaut-mono 12"},
    };
    for (const auto& c : cas) {
        ImFont* f = police(c.famille, c.taille);
        ASSERT_NE(f, nullptr) << c.premiere;
        EXPECT_EQ(f->FontSize, c.taille) << c.premiere;
        EXPECT_EQ(source(f), c.premiere);
        // Every character the texts use has a glyph of its own.
        for (ImWchar g : {0x00A0, 0x202F, 0x2212, 0x2026, 0x203A, 0x00B7, 0x00AB, 0x00BB, 0x00E9, 0x00C0,
                          0x0153, 0x0152, 0x2192, 0x2265})
            EXPECT_NE(f->FindGlyphNoFallback(g), nullptr) << c.premiere << " U+" << std::hex << g;
    }
    // A size that was not built comes from the nearest one.
    EXPECT_EQ(police(Famille::Proportionnelle, 13.4f)->FontSize, 13);
    // The sizes built for figures are 40, 16 and 15: 30 is 10 away from 40 and 14 away from 16.
    EXPECT_EQ(police(Famille::Chiffres, 30)->FontSize, 40);
    // Text drawn with no font pushed uses FontDefault, so it must be the very object police gives
    // at 14, not a copy like it.
    EXPECT_EQ(ImGui::GetIO().FontDefault, police(Famille::Proportionnelle, 14));

    const ImGuiStyle& s = ImGui::GetStyle();
    EXPECT_EQ(s.ItemSpacing.x, 10);
    EXPECT_EQ(s.ItemSpacing.y, 8);
    EXPECT_EQ(s.FramePadding.x, 12);
    EXPECT_EQ(s.FramePadding.y, 5);
    EXPECT_EQ(s.FrameRounding, 4);
    EXPECT_EQ(s.FrameBorderSize, 1);
    EXPECT_EQ(s.WindowBorderSize, 1);
    struct Teinte {
        ImGuiCol col;
        Couleur attendue;
    };
    const Teinte teintes[] = {
        {ImGuiCol_Text, encre},           {ImGuiCol_WindowBg, fond_panneau},
        {ImGuiCol_PopupBg, fond_fenetre}, {ImGuiCol_Border, bordure},
        {ImGuiCol_TableRowBgAlt, fond_leger}, {ImGuiCol_FrameBg, fond_extreme},
        {ImGuiCol_TextSelectedBg, fond_selection}, {ImGuiCol_Button, neutre},
        {ImGuiCol_ButtonHovered, fond_survol}, {ImGuiCol_ButtonActive, fond_presse},
    };
    for (const auto& t : teintes) {
        // ImGui keeps style colours as floats; converting back to 32 bits allows an exact
        // comparison.
        EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(s.Colors[t.col]), vers_imgui(t.attendue))
            << ImGui::GetStyleColorName(t.col);
    }
    ImGui::DestroyContext(contexte);
}

TEST_F(DossierPolices, SansAucunFichierLaFenetreGardeSesPolices) {
    definir_variable("WINDIR", windir());  // no Fonts folder inside
    ImGuiContext* contexte = ImGui::CreateContext();
    installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);
    // Each family falls back at the size asked for, and Monospace to the default mono font, so
    // columns keep their fixed width.
    EXPECT_EQ(source(police(Famille::Proportionnelle, 14)), "defaut 14");
    EXPECT_EQ(source(police(Famille::Gras, 14)), "defaut 14");
    EXPECT_EQ(source(police(Famille::Chiffres, 16)), "defaut 16");
    EXPECT_EQ(source(police(Famille::Monospace, 12)), "defaut-mono 12");
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    ImGui::DestroyContext(contexte);
}

namespace {

// A font whose sfnt header is right but whose character map is gone: ImGui
// itself gets past its header checks and fails to build the atlas.
std::vector<std::uint8_t> police_sans_table_des_caracteres() {
    std::vector<std::uint8_t> f = test::police_fixture({U'A'});
    // The table directory starts at byte 12 with 16 bytes per record, the tag first. Turning the c
    // into x makes the tag xmap, so a search for cmap fails while the record's offset and length
    // stay as they were.
    for (std::size_t i = 12; i + 4 <= f.size(); i += 16)
        if (f[i] == 'c' && f[i + 1] == 'm' && f[i + 2] == 'a' && f[i + 3] == 'p') f[i] = 'x';
    return f;
}

std::vector<std::uint8_t> octets_au_hasard(std::size_t n) {
    // The seed is fixed and mt19937 gives the same sequence everywhere, so a failure can be
    // repeated.
    std::mt19937 alea(42);
    std::vector<std::uint8_t> v(n);
    for (auto& o : v) o = static_cast<std::uint8_t>(alea());
    return v;
}

bool contient(const std::vector<std::string>& liste, const std::string& cle) {
    return std::find(liste.begin(), liste.end(), cle) != liste.end();
}

}  // namespace

TEST(Theme, UnePoliceEstVerifieeAvantDeServir) {
    const std::vector<std::uint8_t> dejavu = definitions_par_defaut().donnees.at("defaut");
    const std::vector<std::uint8_t> fixture = test::police_fixture({U'A', U'日'});
    EXPECT_TRUE(police_valide(dejavu));
    EXPECT_TRUE(police_valide(fixture));
    // The collection holds a single face: index 0 is valid, index 1 is already out of range.
    EXPECT_TRUE(police_valide(test::collection_fixture(fixture), 0));
    EXPECT_FALSE(police_valide(test::collection_fixture(fixture), 1));
    // B is asked for but absent from the fixture, so it drops out of the answer.
    EXPECT_EQ(glyphes_presents(test::collection_fixture(fixture), 0, std::vector<char32_t>{U'A', U'B', U'日'}),
              (std::vector<char32_t>{U'A', U'日'}));

    struct Cas {
        const char* quoi;
        std::vector<std::uint8_t> octets;
    };
    // From no data at all to a single missing byte: a nearly whole file must be refused as firmly
    // as noise, since a later read could run past its end.
    const Cas abimees[] = {
        {"empty", {}},
        {"random bytes", octets_au_hasard(200000)},
        {"cut to 40 %", {dejavu.begin(), dejavu.begin() + dejavu.size() * 4 / 10}},
        {"one byte short", {dejavu.begin(), dejavu.end() - 1}},
        {"header and table directory only", {dejavu.begin(), dejavu.begin() + 300}},
        {"no character map", police_sans_table_des_caracteres()},
    };
    for (const Cas& c : abimees) {
        EXPECT_FALSE(police_valide(c.octets)) << c.quoi;
        // A refused font must also report no glyphs, or it could still be picked as a fallback.
        EXPECT_TRUE(glyphes_presents(c.octets, 0, std::vector<char32_t>{U'A'}).empty()) << c.quoi;
    }
}

TEST_F(DossierPolices, UnFichierDePoliceAbimeNArretePasLaFenetre) {
    const std::vector<std::uint8_t> dejavu = definitions_par_defaut().donnees.at("defaut");
    struct Cas {
        const char* quoi;
        std::vector<std::uint8_t> octets;
    };
    const Cas cas[] = {
        {"random bytes", octets_au_hasard(300000)},
        {"truncated", {dejavu.begin(), dejavu.begin() + dejavu.size() / 2}},
        {"no character map", police_sans_table_des_caracteres()},
    };
    definir_variable("WINDIR", windir());
    // Each round writes over the files of the one before, and starts from a new context so that no
    // atlas carries over.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Every one of the four files damaged alike, and a fallback too.
        for (const char* f : {"segoeui.ttf", "seguisb.ttf", "bahnschrift.ttf", "CascadiaMono.ttf", "seguiemj.ttf"})
            ecrire(f, c.octets);
        // The damaged file is dropped before it gets an entry, so "ui" never reaches the atlas
        // build.
        EXPECT_FALSE(construire_definitions(dossier()).donnees.count("ui"));
        ImGuiContext* contexte = ImGui::CreateContext();
        installer_theme(contexte);
        ImGui::SetCurrentContext(contexte);
        EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
        EXPECT_EQ(source(police(Famille::Proportionnelle, 14)), "defaut 14");
        EXPECT_EQ(source(police(Famille::Monospace, 12)), "defaut-mono 12");
        // A character that only a fallback could have: the damaged one is passed over.
        EXPECT_FALSE(actualiser_polices(contexte, std::vector<char32_t>{U'🎬'}));
        // No usable fallback was found, so there is no new atlas to put in place and the wait
        // reports false.
        EXPECT_FALSE(attendre_polices(contexte));
        une_trame(contexte);
        ImGui::DestroyContext(contexte);
    }
}

TEST_F(DossierPolices, UnAtlasQuiNeSeConstruitPasRecommenceSansLesPolicesFautives) {
    struct Cas {
        const char* quoi;
        std::vector<std::string> abimees;
        const char* premiere;  // of the proportional family at 14
    };
    // In the first case the default font behind "ui" takes over. In the second none of the
    // program's own fonts can be built, and ImGui's built-in ProggyClean has to serve.
    const Cas cas[] = {
        {"the Part's own font", {"ui"}, "defaut 14"},
        {"every font", {"ui", "defaut", "defaut-mono"}, "ProggyClean.ttf, 14px"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Past the file check, as if a damaged file had slipped through.
        DefinitionsPolices d = definitions_par_defaut();
        d.donnees["ui"] = d.donnees.at("defaut");
        d.familles[Famille::Proportionnelle] = {"ui", "defaut"};
        d.familles[Famille::Gras] = d.familles[Famille::Chiffres] = {"defaut"};
        // Comes last so that it overwrites the sound data given above: the family lists still name
        // these keys, but their fonts cannot be built.
        for (const std::string& cle : c.abimees) d.donnees[cle] = police_sans_table_des_caracteres();
        ImGuiContext* contexte = ImGui::CreateContext();
        installer_polices(contexte, std::move(d), dossier());
        ImGui::SetCurrentContext(contexte);
        EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
        EXPECT_EQ(source(police(Famille::Proportionnelle, 14)), c.premiere);
        // A font that broke the build must be gone from the atlas as a whole, not just passed over
        // by one family.
        for (const std::string& cle : c.abimees) EXPECT_FALSE(contient(polices_de_l_atlas(), cle)) << cle;
        une_trame(contexte);
        ImGui::DestroyContext(contexte);
    }
}

TEST_F(DossierPolices, LesCaracteresQueLesPolicesNOntPasViennentDesPolicesDeSecours) {
    // Fallbacks of the fonts folder: two that hold what the names need, one
    // that holds nothing they need, one damaged.
    ecrire("seguisym.ttf", test::police_fixture({U'⛭'}, 1100));
    // The second argument sets the advance: 1500 here is read back below as 1.5 em, and the 1300
    // of the next file as 1.3.
    ecrire("seguiemj.ttf", test::police_fixture({U'🎬'}, 1500));
    ecrire("YuGothM.ttc", test::collection_fixture(test::police_fixture({U'日', U'本'}, 1300)));
    ecrire("malgun.ttf", octets_au_hasard(50000));
    definir_variable("WINDIR", windir());
    ImGuiContext* contexte = ImGui::CreateContext();
    installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);
    EXPECT_FALSE(contient(polices_de_l_atlas(), "secours:seguiemj.ttf"));  // nothing read before it is needed

    const char32_t introuvable = 0x10FFFD;  // private use: no font has it
    // The characters have different sources: Ж and и are in the default fonts, 日 and 本 in
    // YuGothM.ttc, 🎬 in seguiemj.ttf, and the last one nowhere. ⛭ is not asked for, so
    // seguisym.ttf must stay out.
    const std::vector<char32_t> noms{U'Ж', U'и', U'日', U'本', U'🎬', introuvable};
    // Built off this thread: in place once waited for.
    EXPECT_FALSE(actualiser_polices(contexte, noms));
    // True means that a new build was put in place. Fonts are looked up again through police from
    // here on, not kept from before.
    ASSERT_TRUE(attendre_polices(contexte));
    ImGui::SetCurrentContext(contexte);
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    const std::vector<std::string> cles = polices_de_l_atlas();
    EXPECT_TRUE(contient(cles, "secours:seguiemj.ttf"));
    EXPECT_TRUE(contient(cles, "secours:YuGothM.ttc"));
    EXPECT_FALSE(contient(cles, "secours:seguisym.ttf"));
    EXPECT_FALSE(contient(cles, "secours:malgun.ttf"));

    for (Famille f : {Famille::Proportionnelle, Famille::Gras, Famille::Monospace}) {
        // Each size is an ImFont of its own with its own glyphs, so a fallback merged into one
        // size says nothing about the others.
        for (float taille : tailles_construites(f)) {
            ImFont* p = police(f, taille);
            ASSERT_NE(p, nullptr);
            SCOPED_TRACE(source(p));
            // Cyrillic from DejaVu, a default font; the rest from the fallbacks.
            EXPECT_NE(p->FindGlyphNoFallback(U'Ж'), nullptr);
            const ImFontGlyph* jour = p->FindGlyphNoFallback(U'日');
            const ImFontGlyph* film = p->FindGlyphNoFallback(U'🎬');
            ASSERT_NE(jour, nullptr);
            ASSERT_NE(film, nullptr);
            // Sized to the em of the font they stand behind (the fixtures' lines
            // are one em high), to the pixel: FreeType draws at whole pixel sizes
            // and rounds advances to a pixel.
            const std::string premiere = source(p).substr(0, source(p).rfind(' '));
            // hauteur_en_em gives a line height in ems, so this turns the font size into the size
            // of one em. With a height of 1.25, size 14 would give an em of 11.2 and 日 an advance
            // of 14.56.
            const float em = taille / hauteur_en_em(definitions_par_defaut().donnees.at(premiere));
            EXPECT_NEAR(jour->AdvanceX, em * 1.3f, 1.0f);
            EXPECT_NEAR(film->AdvanceX, em * 1.5f, 1.0f);
            EXPECT_NE(p->FindGlyphNoFallback(U'Ą'), nullptr);  // the base set is still there
            // A character no font has stays one box.
            EXPECT_EQ(p->FindGlyphNoFallback(introuvable), nullptr);
            // Four bytes but one character: a width of exactly one fallback advance shows that it
            // counts as a single box, not one per byte.
            const char texte[] = "\xF4\x8F\xBF\xBD";  // U+10FFFD
            EXPECT_FLOAT_EQ(p->CalcTextSizeA(taille, FLT_MAX, 0, texte).x, p->FallbackAdvanceX);
        }
    }
    // Figures are drawn with the base set only.
    EXPECT_EQ(police(Famille::Chiffres, 40)->FindGlyphNoFallback(U'日'), nullptr);

    // Looked for once: the same characters again change nothing.
    EXPECT_FALSE(actualiser_polices(contexte, noms));
    // introuvable is still missing, yet it must not start another build, or each further call with
    // these names would rebuild the atlas for nothing.
    EXPECT_FALSE(polices_en_construction(contexte));
    une_trame(contexte);
    ImGui::DestroyContext(contexte);
}

TEST_F(DossierPolices, UnDisqueEnLettresLatinesGardeLAtlasDuDemarrage) {
    // A fallback that offers Ж alone. None of the names below need it, so its key showing up would
    // mean that fallbacks are loaded without cause.
    ecrire("seguisym.ttf", test::police_fixture({U'Ж'}));
    definir_variable("WINDIR", windir());
    ImGuiContext* contexte = ImGui::CreateContext();
    installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int l = 0, h = 0;
    // pixels points into the atlas's own buffer, so the bytes are copied below: without a copy, a
    // change made in place would be compared with itself.
    atlas.GetTexDataAsAlpha8(&pixels, &l, &h);
    const std::vector<unsigned char> avant(pixels, pixels + std::size_t(l) * h);
    const std::vector<std::string> cles = polices_de_l_atlas();

    // Accents, Latin Extended-A, typographic punctuation: all in the start set.
    const std::string noms = "Vidéos Ça œuvre Łódź Ærø « musique » – l’été…";
    const std::u32string codes = utf8_vers_utf32(noms);
    // False, and nothing to wait for afterwards: the start set already covers all of these
    // characters.
    EXPECT_FALSE(actualiser_polices(contexte, codes));
    EXPECT_FALSE(attendre_polices(contexte));

    unsigned char* apres = nullptr;
    atlas.GetTexDataAsAlpha8(&apres, &l, &h);
    // Same address and, on the next line, same bytes: neither a rebuild nor a change in place.
    EXPECT_EQ(apres, pixels);
    EXPECT_TRUE(std::equal(avant.begin(), avant.end(), apres));
    EXPECT_EQ(polices_de_l_atlas(), cles);
    EXPECT_FALSE(contient(cles, "secours:seguisym.ttf"));
    ImGui::DestroyContext(contexte);
}

TEST_F(DossierPolices, LesNouveauxCaracteresSontConstruitsHorsDuFilDeLaFenetre) {
    std::vector<char32_t> cjk;
    // U+4E00 to U+59B7. The fonts of the first atlas lack them, so they have to come from
    // msyh.ttc.
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) cjk.push_back(c);
    const char32_t b = 0x5200, c = 0x5201;
    std::vector<char32_t> tous = cjk;
    tous.insert(tous.end(), {b, c});
    ecrire("msyh.ttc", test::collection_fixture(test::police_fixture(tous, 1000)));
    definir_variable("WINDIR", windir());
    ImGuiContext* contexte = ImGui::CreateContext();
    installer_theme(contexte);
    ImGui::SetCurrentContext(contexte);
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImFont* avant = police(Famille::Proportionnelle, 14);

    // Noted between frames: the frames go on with the atlas they had.
    EXPECT_FALSE(actualiser_polices(contexte, cjk));
    EXPECT_TRUE(polices_en_construction(contexte));
    ImGui::SetCurrentContext(contexte);
    // Until the new build is taken over, police returns the same ImFont with the same glyphs, so a
    // frame can be drawn in the meantime.
    EXPECT_EQ(police(Famille::Proportionnelle, 14), avant);
    EXPECT_EQ(avant->FindGlyphNoFallback(static_cast<ImWchar>(cjk.front())), nullptr);
    une_trame(contexte);
    // Characters noted while it is built are kept for the next build.
    actualiser_polices(contexte, std::vector<char32_t>{b});
    actualiser_polices(contexte, std::vector<char32_t>{c});
    EXPECT_TRUE(attendre_polices(contexte));
    EXPECT_FALSE(polices_en_construction(contexte));
    ImGui::SetCurrentContext(contexte);
    EXPECT_EQ(ImGui::GetIO().Fonts, &atlas);  // the same atlas object, new contents
    EXPECT_TRUE(atlas.IsBuilt());
    for (Famille f : {Famille::Proportionnelle, Famille::Gras, Famille::Monospace}) {
        ImFont* p = police(f, tailles_construites(f).front());
        ASSERT_NE(p, nullptr);
        // ImGui reaches a font's texture through ContainerAtlas. A font built off the window's
        // thread must therefore name the live atlas once it is in place.
        EXPECT_EQ(p->ContainerAtlas, &atlas);
        for (char32_t g : {cjk.front(), cjk.back(), b, c}) EXPECT_NE(p->FindGlyphNoFallback(static_cast<ImWchar>(g)), nullptr);
    }
    // FontDefault is a plain pointer: it has to follow the rebuild, or ImGui would go on drawing
    // with a font of the old build.
    EXPECT_EQ(ImGui::GetIO().FontDefault, police(Famille::Proportionnelle, 14));
    une_trame(contexte);
    ImGui::DestroyContext(contexte);
}

TEST_F(DossierPolices, LAtlasResteDansLaTextureQueLAppareilPermet) {
    std::vector<char32_t> cjk;
    for (char32_t c = 0x4E00; c < 0x4E00 + 20000; ++c) cjk.push_back(c);
    ecrire("msyh.ttc", test::collection_fixture(test::police_fixture(cjk, 1000)));
    definir_variable("WINDIR", windir());
    struct Cas {
        int cote;
        bool tous;  // every character has room
    };
    // A side of 1024 gives 1048576 pixels, about 52 for each of the 20000 characters even before
    // several font sizes are counted, so some must go without. 16384 gives 268435456, about 13400
    // for each.
    for (const Cas& cas : {Cas{1024, false}, Cas{16384, true}}) {
        SCOPED_TRACE(cas.cote);
        ImGuiContext* contexte = ImGui::CreateContext();
        // Set before installer_theme, so that the first atlas is held to the limit as well.
        limiter_texture(contexte, cas.cote);
        installer_theme(contexte);
        // In arrival order: the first ones keep their room.
        const std::size_t moitie = cjk.size() / 2;
        // The wait between the two halves makes them separate requests, so the second half can
        // only have the room that the first one leaves.
        actualiser_polices(contexte, std::span(cjk).first(moitie));
        attendre_polices(contexte);
        actualiser_polices(contexte, std::span(cjk).subspan(moitie));
        attendre_polices(contexte);
        ImGui::SetCurrentContext(contexte);
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        unsigned char* pixels = nullptr;
        int l = 0, h = 0;
        atlas.GetTexDataAsRGBA32(&pixels, &l, &h);
        // The size is read from the finished texture, since that is what the device would have to
        // hold.
        EXPECT_LE(l, cas.cote);
        EXPECT_LE(h, cas.cote);
        ImFont* p = police(Famille::Proportionnelle, 14);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->FindGlyphNoFallback(static_cast<ImWchar>(cjk.front())), nullptr);
        EXPECT_NE(p->FindGlyphNoFallback(U'é'), nullptr);
        // Checked both ways: with the small side the last character must be missing, with the
        // large one it must be there.
        EXPECT_EQ(p->FindGlyphNoFallback(static_cast<ImWchar>(cjk.back())) != nullptr, cas.tous);
        // Those without room stay boxes, and are not tried again.
        EXPECT_FALSE(actualiser_polices(contexte, cjk));
        // Otherwise the characters left out would start a build on each call, one that could never
        // fit them.
        EXPECT_FALSE(polices_en_construction(contexte));
        une_trame(contexte);
        ImGui::DestroyContext(contexte);
    }
}
