/*
 * Checks the HTTP client against a real local server: how forms are encoded, what the request
 * line, headers and body look like on arrival, and which statuses and inputs count as failures.
 * Each client test starts its own ServeurHttp, posts with poster_formulaire or poster_texte, then
 * compares the recorded requests or the returned error. Error texts follow the global anglais
 * flag, so the test that turns it on also turns it off again.
 */
#include <gtest/gtest.h>

#include <string>

#include "alertes/http.hpp"
#include "serveur_http.hpp"
#include "systeme/drapeaux.hpp"

using namespace tolvex;
using tolvex::test::ServeurHttp;

namespace {

TEST(Formulaire, EncodeLesChampsEnUtf8DansLeurOrdre) {
    struct Cas {
        ChampsHttp champs;
        std::string attendu;
    };
    // A space becomes '+', so a real '+' has to become %2B. Letters, digits and "-._*" stay as
    // they are, '~' does not, and "é" is encoded as its two UTF-8 bytes. An empty value keeps its
    // '='.
    const Cas cas[] = {
        {{}, ""},
        {{{"a", "b"}}, "a=b"},
        {{{"token", "x"}, {"user", "y"}}, "token=x&user=y"},
        {{{"t", "a b"}}, "t=a+b"},
        {{{"t", "a&b=c+d%"}}, "t=a%26b%3Dc%2Bd%25"},
        {{{"t", "Disque C: presque plein"}}, "t=Disque+C%3A+presque+plein"},
        {{{"t", "nettoyé"}}, "t=nettoy%C3%A9"},
        {{{"t", "-._*~/\r\n"}}, "t=-._*%7E%2F%0D%0A"},
        {{{"t", ""}}, "t="},
    };
    for (const auto& c : cas) EXPECT_EQ(encoder_formulaire(c.champs), c.attendu);
}

TEST(ClientHttp, PosteUnFormulaire) {
    ServeurHttp serveur;
    ASSERT_TRUE(serveur.pret());
    const auto r = poster_formulaire(serveur.adresse() + "/1/messages.json", {{"token", "a b"}, {"user", "é"}});
    ASSERT_TRUE(r.ok()) << r.erreur();
    const auto recues = serveur.requetes();
    ASSERT_EQ(recues.size(), 1u);
    EXPECT_EQ(recues[0].ligne, "POST /1/messages.json HTTP/1.1");
    EXPECT_EQ(recues[0].entete("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(recues[0].corps, "token=a+b&user=%C3%A9");
}

TEST(ClientHttp, PosteUnTexteAvecSesEntetesSeulement) {
    ServeurHttp serveur;
    ASSERT_TRUE(serveur.pret());
    const std::string corps = "Il ne reste que 7 Go libres sur D: (seuil : 20 Go).";
    // The query string has to stay in the request line, and the text goes out as it is, without
    // form encoding.
    const auto r = poster_texte(serveur.adresse() + "/sujet?x=1", corps, {{"Title", "Titre"}, {"Tags", "floppy_disk"}});
    ASSERT_TRUE(r.ok()) << r.erreur();
    const auto recues = serveur.requetes();
    ASSERT_EQ(recues.size(), 1u);
    EXPECT_EQ(recues[0].ligne, "POST /sujet?x=1 HTTP/1.1");
    EXPECT_EQ(recues[0].corps, corps);
    EXPECT_EQ(recues[0].entete("Title"), "Titre");
    EXPECT_EQ(recues[0].entete("Tags"), "floppy_disk");
    // No content type, user agent or continue handshake of our own.
    EXPECT_EQ(recues[0].entete("Content-Type"), std::nullopt);
    EXPECT_EQ(recues[0].entete("User-Agent"), std::nullopt);
    EXPECT_EQ(recues[0].entete("Expect"), std::nullopt);
}

TEST(ClientHttp, LaLigneDeRequeteSuitLAdresseSansSonFragment) {
    ServeurHttp serveur;
    ASSERT_TRUE(serveur.pret());
    struct Cas {
        std::string suite;  // after scheme, host and port
        std::string ligne;
    };
    // An address without a path is sent as "/", even when a fragment follows the port directly.
    const Cas cas[] = {
        {"", "POST / HTTP/1.1"},
        {"/", "POST / HTTP/1.1"},
        {"/a/b?x=1&y=2", "POST /a/b?x=1&y=2 HTTP/1.1"},
        // The fragment stays on the client's side.
        {"/sujet#ancre", "POST /sujet HTTP/1.1"},
        {"#ancre", "POST / HTTP/1.1"},
        {"/sujet?x=1#ancre", "POST /sujet?x=1 HTTP/1.1"},
    };
    for (const Cas& c : cas) {
        ASSERT_TRUE(poster_texte(serveur.adresse() + c.suite, "x", {}).ok()) << c.suite;
        const auto recues = serveur.requetes();
        ASSERT_FALSE(recues.empty());
        EXPECT_EQ(recues.back().ligne, c.ligne) << c.suite;
    }
}

TEST(ClientHttp, UnGrosCorpsArriveEntier) {
    ServeurHttp serveur;
    ASSERT_TRUE(serveur.pret());
    std::string corps;
    // Counts upwards, "0 1 2 ...", until the body reaches 300000 bytes. The text does not repeat
    // itself, so a lost, doubled or swapped block would show in the comparison.
    for (int i = 0; corps.size() < 300000; ++i) corps += std::to_string(i) + ' ';
    ASSERT_TRUE(poster_texte(serveur.adresse() + "/gros", corps, {}).ok());
    const auto recues = serveur.requetes();
    ASSERT_EQ(recues.size(), 1u);
    EXPECT_EQ(recues[0].corps, corps);
}

TEST(ClientHttp, UnStatutDe400OuPlusEstUnEchec) {
    anglais = true;
    struct Cas {
        int statut;
        bool ok;
    };
    // The limit lies between 399 and 400, so a redirect status such as 302 is a success. The count
    // of one request holds for failures too: nothing is sent again.
    for (const Cas c : {Cas{200, true}, Cas{204, true}, Cas{302, true}, Cas{399, true}, Cas{400, false},
                        Cas{404, false}, Cas{500, false}}) {
        ServeurHttp serveur(c.statut);
        ASSERT_TRUE(serveur.pret());
        const auto r = poster_texte(serveur.adresse() + "/s", "x", {});
        EXPECT_EQ(r.ok(), c.ok) << c.statut;
        if (!c.ok) {
            EXPECT_EQ(r.erreur(), "HTTP status " + std::to_string(c.statut));
        }
        EXPECT_EQ(serveur.requetes().size(), 1u);
    }
    // Puts the global flag back for the tests that follow, and gives the French wording expected
    // just below.
    anglais = false;
    ServeurHttp serveur(400);
    const auto r = poster_formulaire(serveur.adresse() + "/f", {{"a", "b"}});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erreur(), "statut HTTP 400");
}

TEST(ClientHttp, UnServeurAbsentDonneLeTexteDuClient) {
    // Declared outside the block so that the address outlives the server, which is destroyed at
    // the closing brace before the client tries to connect.
    std::string adresse;
    {
        ServeurHttp ferme;
        ASSERT_TRUE(ferme.pret());
        adresse = ferme.adresse();
    }
    const auto r = poster_texte(adresse + "/s", "x", {});
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.erreur().empty());
}

TEST(ClientHttp, RefuseLesRetoursALaLigneDansLesEntetesEtLAdresse) {
    ServeurHttp serveur;
    ASSERT_TRUE(serveur.pret());
    // Besides line breaks, a NUL and an empty name are refused; the explicit length of 10 keeps
    // the NUL inside the string. In the fifth case the first header is valid, and one bad name
    // still stops the whole request.
    const ChampsHttp refuses[] = {
        {{"Title", "C:\r\nX-Ajoute: 1"}},
        {{"Title", "a\nb"}},
        {{"Title", "a\rb"}},
        {{"Authorization", std::string("Bearer a\0b", 10)}},
        {{"Tags", "x"}, {"Title: y\r\nX", "z"}},
        {{"", "z"}},
    };
    for (const auto& entetes : refuses) EXPECT_FALSE(poster_texte(serveur.adresse() + "/s", "x", entetes).ok());
    EXPECT_FALSE(poster_texte(serveur.adresse() + "/s\r\nX-Ajoute: 1", "x", {}).ok());
    EXPECT_FALSE(poster_formulaire(serveur.adresse() + "/s\n", {{"a", "b"}}).ok());
    // An empty record shows that the refusals came before anything was sent, not from the server's
    // answer.
    EXPECT_TRUE(serveur.requetes().empty());
    // Inside a form the same characters are just encoded.
    ASSERT_TRUE(poster_formulaire(serveur.adresse() + "/f", {{"title", "a\r\nb"}}).ok());
    ASSERT_EQ(serveur.requetes().size(), 1u);
    EXPECT_EQ(serveur.requetes()[0].corps, "title=a%0D%0Ab");
}

}  // namespace
