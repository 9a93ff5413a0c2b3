/*
 * Runs the alert channels (Pushover, ntfy and a command) against local HTTP servers and replaced
 * services, and compares the exact texts, requests and launches that come out. The Alertes fixture
 * fills a ServicesAlertes whose callbacks read and write the fixture's own members, so a test sets
 * secrets or a server status, calls envoyer_alertes or tester_alertes, then looks at the results,
 * the recorded launches and the received requests. AlertesPeriodiques adds a settings file in a
 * temporary folder to check when traiter_alertes records an alert date. The language flag anglais
 * is global, so the fixture sets it before each of its tests and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "aide.hpp"
#include "aide/donnees_temp.hpp"
#include "aide/dossier_temp.hpp"
#include "alertes/alertes.hpp"
#include "commun/date.hpp"
#include "donnees/reglages.hpp"
#include "serveur_http.hpp"
#include "systeme/drapeaux.hpp"

using namespace tolvex;
using tolvex::test::DossierTemp;
using tolvex::test::RequeteRecue;
using tolvex::test::ServeurHttp;
using tolvex::test::VariableTemp;

namespace {

// 7 GB free against a threshold of 20 GB; the expected messages, the command line "echo D: 7/20"
// and the "D:" entry of the settings file all depend on these values.
const Alerte alerte_d{"D:", 7, 20};

// The fields of a URL-encoded form, decoded, in their order.
std::vector<std::pair<std::string, std::string>> lire_formulaire(const std::string& corps) {
    // Undoes form encoding one character at a time: '+' becomes a space and %XX becomes a byte. A
    // '%' without two characters after it is kept as it stands.
    auto decoder = [](std::string_view t) {
        std::string s;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '+')
                s += ' ';
            else if (t[i] == '%' && i + 2 < t.size()) {
                // Each escape gives one byte, not one character: "%C3%A9" takes two turns, and the
                // two bytes together form the UTF-8 "é".
                s += static_cast<char>(std::stoi(std::string(t.substr(i + 1, 2)), nullptr, 16));
                // Skips the two digits; the loop's own ++i then steps past the '%'.
                i += 2;
            } else
                s += t[i];
        }
        return s;
    };
    std::vector<std::pair<std::string, std::string>> champs;
    std::size_t debut = 0;
    // The bound is inclusive so that an empty last field is still read. For "a=b", fin is 3 and
    // debut becomes 4, past the size, which ends the loop. An empty body goes through once and
    // gives one pair of empty strings.
    while (debut <= corps.size()) {
        std::size_t fin = corps.find('&', debut);
        if (fin == std::string::npos) fin = corps.size();
        const std::string_view champ(corps.data() + debut, fin - debut);
        const auto egal = champ.find('=');
        // The split comes before the decoding, so an encoded '&' or '=' inside a value cannot be
        // taken for a separator.
        champs.emplace_back(decoder(champ.substr(0, egal)), decoder(champ.substr(egal + 1)));
        debut = fin + 1;
    }
    return champs;
}

// One call to services.lancer as the code under test made it, kept even when another program, or
// none, is run in its place.
struct AppelProcessus {
    std::string programme;
    std::vector<std::string> arguments;
};

// Gives each test its own server, secrets and launch record. The callbacks capture this and look
// at the members when called, so a change to secrets in the middle of a test counts from the next
// send.
class Alertes : public ::testing::Test {
protected:
    ServeurHttp serveur;
    std::map<std::string, std::string> secrets;
    std::vector<AppelProcessus> appels;
    int rafraichissements = 0;
    ServicesAlertes services;
    // Read while the fixture is being constructed, before SetUp changes the flag, so TearDown can
    // restore the value found.
    bool anglais_avant = anglais;

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // listening server.
        ASSERT_TRUE(serveur.pret());
        anglais = false;
        services.adresse_pushover = serveur.adresse();
        // A key missing from the map reads as a secret that was not set, which is how the tests
        // reach the "non renseigné" failures.
        services.lire_secret = [this](std::string_view cle) -> std::optional<std::string> {
            const auto it = secrets.find(std::string(cle));
            if (it == secrets.end()) return std::nullopt;
            return it->second;
        };
        // By default the command "succeeds" without running anything.
        services.lancer = [this](std::string_view programme, const std::vector<std::string>& arguments) {
            appels.push_back({std::string(programme), arguments});
            // A value-initialised ExecutionBrute has code 0 and empty outputs, which
            // echec_commande counts as success.
            return Resultat<ExecutionBrute>(ExecutionBrute{});
        };
        services.rafraichir = [this] { ++rafraichissements; };
    }
    void TearDown() override { anglais = anglais_avant; }

    // Runs the helper program in place of PowerShell.
    void lancer_aide(std::vector<std::string> arguments) {
        // The helper's arguments are captured by value because the lambda outlives this call. The
        // arguments meant for PowerShell (a) are only recorded; the helper gets its own list.
        services.lancer = [this, arguments](std::string_view programme, const std::vector<std::string>& a) {
            appels.push_back({std::string(programme), a});
            return lancer_programme(test::chemin_aide_sortie(), arguments);
        };
    }

    // Settings with ntfy as the one channel switched on; tests that need more channels add them to
    // the returned copy.
    Reglages ntfy_seul(std::string adresse) const {
        Reglages r;
        r.ntfy = true;
        r.ntfy_url = std::move(adresse);
        return r;
    }
};

TEST_F(Alertes, TextesDansLesDeuxLangues) {
    EXPECT_EQ(titre_alerte(alerte_d), "Disque D: presque plein");
    EXPECT_EQ(message_alerte(alerte_d),
              "Il ne reste que 7 Go libres sur D: (seuil : 20 Go). Ouvrez Tolvex, onglet Bilan, pour voir ce qui "
              "peut être nettoyé.");
    anglais = true;
    EXPECT_EQ(titre_alerte(alerte_d), "Drive D: almost full");
    // The free space is larger than 32 bits can hold, so a narrowed value would show here, as
    // would digit grouping.
    EXPECT_EQ(message_alerte({"C:", 12345678901, 100}),
              "Only 12345678901 GB left on C: (threshold: 100 GB). Open Tolvex, Overview tab, to see what can be "
              "cleaned up.");
}

// Neither notif_windows nor a command text without commande_active counts as a channel for
// envoyer_alertes, which then returns an empty list rather than a failure.
TEST_F(Alertes, SansCanalRienNEstTenteNiEnregistre) {
    Reglages r;
    r.notif_windows = true;
    r.commande = "echo {lecteur}";  // present but the channel is off
    EXPECT_TRUE(envoyer_alertes(r, alerte_d, services).empty());
    auto resultat = std::make_shared<ResultatTestAlertes>();
    // Starts from an old failure to show that tester_alertes overwrites both state and text. With
    // no channel there is no failure, so the state becomes envoyee, and the refresh is still asked
    // for once.
    resultat->etat = ResultatTestAlertes::Etat::echec;
    resultat->texte = "ancien";
    tester_alertes(r, alerte_d, resultat, services);
    EXPECT_EQ(resultat->etat, ResultatTestAlertes::Etat::envoyee);
    EXPECT_EQ(resultat->texte, "");
    EXPECT_EQ(rafraichissements, 1);
    EXPECT_TRUE(appels.empty());
    EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(Alertes, PushoverSansSecrets) {
    Reglages r;
    r.pushover = true;
    struct Cas {
        bool anglais;
        std::map<std::string, std::string> secrets;
        std::string texte;
    };
    // The token is looked up before the user key, so with both missing only the token is reported.
    // The error language follows the flag at the time of the call.
    const Cas cas[] = {
        {false, {}, "jeton d'application Pushover non renseigné"},
        {true, {}, "Pushover application token not set"},
        {false, {{"pushover-jeton", "j"}}, "clé utilisateur Pushover non renseignée"},
        {true, {{"pushover-jeton", "j"}}, "Pushover user key not set"},
        // Without the token the user key is not enough.
        {false, {{"pushover-utilisateur", "u"}}, "jeton d'application Pushover non renseigné"},
    };
    for (const auto& c : cas) {
        anglais = c.anglais;
        secrets = c.secrets;
        const auto issues = envoyer_alertes(r, alerte_d, services);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].canal, "Pushover");
        ASSERT_FALSE(issues[0].resultat.ok());
        EXPECT_EQ(issues[0].resultat.erreur(), c.texte);
    }
    EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(Alertes, PushoverPosteLesQuatreChampsDansLOrdre) {
    Reglages r;
    r.pushover = true;
    // Values chosen to break if they were sent unencoded: a raw "u%42" would be decoded as "uB",
    // and a raw '&' would cut the token into two fields.
    secrets = {{"pushover-jeton", "jeton&=+ é"}, {"pushover-utilisateur", "u%42"}};
    for (bool en : {false, true}) {
        anglais = en;
        const auto issues = envoyer_alertes(r, alerte_d, services);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].canal, "Pushover");
        EXPECT_TRUE(issues[0].resultat.ok()) << issues[0].resultat.erreur();
        const auto recues = serveur.requetes();
        // The server keeps its requests from one turn to the next, so the second language finds
        // two and the newest is the last.
        ASSERT_EQ(recues.size(), en ? 2u : 1u);
        const RequeteRecue& q = recues.back();
        EXPECT_EQ(q.ligne, "POST /1/messages.json HTTP/1.1");
        EXPECT_EQ(q.entete("Content-Type"), "application/x-www-form-urlencoded");
        // A vector of pairs, not a map, so the comparison also checks the order of the fields and
        // that there are no others.
        const std::vector<std::pair<std::string, std::string>> attendu{{"token", "jeton&=+ é"},
                                                                       {"user", "u%42"},
                                                                       {"title", titre_alerte(alerte_d)},
                                                                       {"message", message_alerte(alerte_d)}};
        EXPECT_EQ(lire_formulaire(q.corps), attendu);
    }
}

TEST_F(Alertes, NtfyAvecEtSansJeton) {
    // The turn without a token has to come first: once set, the secret stays in the map for the
    // rest of the test.
    for (bool avec_jeton : {false, true}) {
        if (avec_jeton) secrets["ntfy-jeton"] = "tk_abc";
        const auto issues = envoyer_alertes(ntfy_seul(serveur.adresse() + "/alertes-disque"), alerte_d, services);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].canal, "ntfy");
        EXPECT_TRUE(issues[0].resultat.ok()) << issues[0].resultat.erreur();
        const auto recues = serveur.requetes();
        ASSERT_EQ(recues.size(), avec_jeton ? 2u : 1u);
        const RequeteRecue& q = recues.back();
        EXPECT_EQ(q.ligne, "POST /alertes-disque HTTP/1.1");
        EXPECT_EQ(q.corps, message_alerte(alerte_d));
        EXPECT_EQ(q.entete("Title"), "Disque D: presque plein");
        EXPECT_EQ(q.entete("Tags"), "floppy_disk");
        // The message goes out as the plain body, with the title and tag in headers and no content
        // type added.
        EXPECT_EQ(q.entete("Content-Type"), std::nullopt);
        if (avec_jeton)
            EXPECT_EQ(q.entete("Authorization"), "Bearer tk_abc");
        else
            EXPECT_EQ(q.entete("Authorization"), std::nullopt);
    }
}

TEST_F(Alertes, NtfyAdresseRefuseeSansRienEnvoyer) {
    const std::string hote = serveur.adresse().substr(7);  // 127.0.0.1:port
    // The prefix is compared exactly: another letter case, a leading space, a missing slash or
    // another scheme is refused with the same text, as is an empty address.
    for (const std::string& adresse : {std::string("serveur/sujet"), "HTTPS://" + hote + "/s", "HTTP://" + hote + "/s",
                                       "Http://" + hote + "/s", " http://" + hote + "/s", std::string(""),
                                       "ftp://" + hote + "/s", std::string("https:/serveur/sujet")}) {
        for (bool en : {false, true}) {
            anglais = en;
            const auto issues = envoyer_alertes(ntfy_seul(adresse), alerte_d, services);
            ASSERT_EQ(issues.size(), 1u) << adresse;
            ASSERT_FALSE(issues[0].resultat.ok()) << adresse;
            EXPECT_EQ(issues[0].resultat.erreur(), en ? "invalid ntfy address (https://server/topic)"
                                                      : "adresse ntfy invalide (https://serveur/sujet)");
        }
    }
    EXPECT_TRUE(serveur.requetes().empty());
    // "http://" alone passes the check and fails in the client instead.
    const auto issues = envoyer_alertes(ntfy_seul("http://"), alerte_d, services);
    ASSERT_EQ(issues.size(), 1u);
    ASSERT_FALSE(issues[0].resultat.ok());
    EXPECT_NE(issues[0].resultat.erreur(), "adresse ntfy invalide (https://serveur/sujet)");
}

TEST_F(Alertes, UneReponse400EstUnEchec) {
    // Both channels post to this one server, so each gets the 400 and reports it by itself. The
    // final count of two shows that the first failure does not stop the second channel.
    serveur.repondre(400);
    anglais = true;
    Reglages r = ntfy_seul(serveur.adresse() + "/s");
    r.pushover = true;
    secrets = {{"pushover-jeton", "j"}, {"pushover-utilisateur", "u"}};
    const auto issues = envoyer_alertes(r, alerte_d, services);
    ASSERT_EQ(issues.size(), 2u);
    for (const auto& i : issues) {
        ASSERT_FALSE(i.resultat.ok()) << i.canal;
        EXPECT_EQ(i.resultat.erreur(), "HTTP status 400");
    }
    EXPECT_EQ(serveur.requetes().size(), 2u);
}

TEST_F(Alertes, LesRetoursALaLigneNePassentJamaisDansUnEntete) {
    // The drive text ends up in the Title header through titre_alerte, and the token below in
    // Authorization. A line break in either would start a header of its own, so the send has to
    // fail before anything reaches the server.
    const Alerte piegee{"D:\r\nX-Ajoute: 1", 7, 20};
    auto issues = envoyer_alertes(ntfy_seul(serveur.adresse() + "/s"), piegee, services);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_FALSE(issues[0].resultat.ok());
    secrets["ntfy-jeton"] = "abc\nX-Ajoute: 1";
    issues = envoyer_alertes(ntfy_seul(serveur.adresse() + "/s"), alerte_d, services);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_FALSE(issues[0].resultat.ok());
    EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(Alertes, ChaqueCanalEchoueSeulDansLOrdreDesCanaux) {
    // No secrets are set, so Pushover fails without a request while ntfy and the command go on.
    // The results keep the order Pushover, ntfy, Commande, which the checks by index rely on.
    Reglages r = ntfy_seul(serveur.adresse() + "/s");
    r.pushover = true;
    r.commande_active = true;
    r.commande = "Write-Output {lecteur}";
    const auto issues = envoyer_alertes(r, alerte_d, services);
    ASSERT_EQ(issues.size(), 3u);
    EXPECT_EQ(issues[0].canal, "Pushover");
    EXPECT_FALSE(issues[0].resultat.ok());
    EXPECT_EQ(issues[1].canal, "ntfy");
    EXPECT_TRUE(issues[1].resultat.ok());
    EXPECT_EQ(issues[2].canal, "Commande");
    EXPECT_TRUE(issues[2].resultat.ok());
    EXPECT_EQ(appels.size(), 1u);
}

TEST_F(Alertes, CommandeVideOuBlancheNeDonneAucunePaire) {
    Reglages r;
    r.commande_active = true;
    // Blank includes Unicode spaces: the last text is a no-break space and an ideographic space.
    // Such a command counts as no channel, so there is no result at all rather than a failed one.
    for (const char* commande : {"", "   ", "\t\r\n ", "\u00A0\u3000"}) {
        r.commande = commande;
        EXPECT_TRUE(envoyer_alertes(r, alerte_d, services).empty()) << commande;
    }
    EXPECT_TRUE(appels.empty());
}

TEST_F(Alertes, CommandeAvecSesRemplacements) {
    Reglages r;
    r.commande_active = true;
    r.commande = "echo {lecteur} {libre}/{seuil}";
    const auto issues = envoyer_alertes(r, alerte_d, services);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].canal, "Commande");
    EXPECT_TRUE(issues[0].resultat.ok());
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].programme, "powershell.exe");
    // The whole command, placeholders already replaced, is a single argument after -Command; it is
    // not split at its spaces.
    const std::vector<std::string> arguments{"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                             "-Command",   "echo D: 7/20"};
    EXPECT_EQ(appels[0].arguments, arguments);

    struct Cas {
        std::string modele;
        Alerte alerte;
        std::string attendu;
    };
    // In the first template "{seuil}{libre}" gives 20 then 7, hence "207", while the upper-case
    // name and the unclosed brace stay as text. In the second, {lecteur} brings in {libre}, which
    // the later pass turns into 0; the threshold is the largest 64-bit value.
    const Cas cas[] = {
        {"{lecteur}{lecteur} {seuil}{libre} {LECTEUR} {libre", alerte_d, "D:D: 207 {LECTEUR} {libre"},
        // Replaced in order, nothing quoted: a drive text holding {libre}
        // gets the free space too.
        {"x {lecteur} '{seuil}'", {"{libre}\"", 0, 18446744073709551615u}, "x 0\" '18446744073709551615'"},
    };
    for (const auto& c : cas) EXPECT_EQ(construire_commande(c.modele, c.alerte), c.attendu);
}

TEST_F(Alertes, TextesDEchecDeLaCommande) {
    Reglages r;
    r.commande_active = true;
    r.commande = "Write-Error boom; exit 1";
    struct Cas {
        std::vector<std::string> aide;  // output, error output, exit code
        std::optional<std::string> echec;
    };
    // A zero exit code is a success whatever was printed. Otherwise the text is standard output
    // then error output, each trimmed before they are joined, hence "sortieerreur" with nothing
    // between; when both are empty the exit code is given instead.
    const Cas cas[] = {
        {{"", "boom", "1"}, "boom"},
        {{"", "", "3"}, "exit code: 3"},
        {{"  sortie  ", "\\x0a erreur\\x09", "2"}, "sortieerreur"},
        {{"seule ", "", "1"}, "seule"},
        {{"\\x82t\\x82", "", "1"}, test::sortie_non_utf8()},
        {{"bavard", "et des erreurs", "0"}, std::nullopt},
        {{"", "", "0"}, std::nullopt},
    };
    for (const auto& c : cas) {
        lancer_aide(c.aide);
        const auto issues = envoyer_alertes(r, alerte_d, services);
        ASSERT_EQ(issues.size(), 1u);
        if (c.echec) {
            ASSERT_FALSE(issues[0].resultat.ok()) << c.aide[0] << c.aide[1];
            EXPECT_EQ(issues[0].resultat.erreur(), *c.echec);
        } else {
            EXPECT_TRUE(issues[0].resultat.ok()) << issues[0].resultat.erreur();
        }
    }
}

TEST(CommandeAlerte, CodesDeSortieEtLancementManque) {
    struct Cas {
        Resultat<ExecutionBrute> execution;
        std::optional<std::string> echec;
    };
    // Codes up to 0x7FFFFFFF are written in decimal and those from 0x80000000 in hexadecimal, the
    // form in which Windows status codes are usually read. Outputs holding only white space count
    // as empty, and a failed launch passes its own error text through.
    const Cas cas[] = {
        {ExecutionBrute{0, "", ""}, std::nullopt},
        {ExecutionBrute{1, "", ""}, "exit code: 1"},
        {ExecutionBrute{0x7FFFFFFF, "", ""}, "exit code: 2147483647"},
        {ExecutionBrute{0x80000000u, "", ""}, "exit code: 0x80000000"},
        {ExecutionBrute{0xC0000005u, "", ""}, "exit code: 0xc0000005"},
        {ExecutionBrute{0xC0000005u, " \r\n", "\t"}, "exit code: 0xc0000005"},
        {Erreur{"Le fichier est introuvable (os error 2)"}, "Le fichier est introuvable (os error 2)"},
    };
    for (const auto& c : cas) EXPECT_EQ(echec_commande(c.execution), c.echec);
}

TEST(Processus, UnProgrammeAbsentDonneLeTexteDuSysteme) {
    const Resultat<ExecutionBrute> s = lancer_programme("tolvex-programme-absent.exe", {"a"});
    ASSERT_FALSE(s.ok());
    // Only the ending is compared, since the system words the rest in its own language; 2 is the
    // "file not found" code on both Windows and POSIX.
    EXPECT_TRUE(s.erreur().ends_with("(os error 2)")) << s.erreur();

    // The channel hands that text on as its failure.
    Reglages r;
    r.commande_active = true;
    r.commande = "exit 0";
    ServicesAlertes services;
    // Ignores the requested program and starts the absent one, so the launch itself fails instead
    // of the command exiting with an error.
    services.lancer = [](std::string_view, const std::vector<std::string>& arguments) {
        return lancer_programme("tolvex-programme-absent.exe", arguments);
    };
    const auto issues = envoyer_alertes(r, alerte_d, services);
    ASSERT_EQ(issues.size(), 1u);
    ASSERT_FALSE(issues[0].resultat.ok());
    EXPECT_EQ(issues[0].resultat.erreur(), s.erreur());
}

TEST(Processus, LesDeuxSortiesSontLuesEnEntier) {
    // Well past a pipe's buffer on both streams at once.
    const Resultat<ExecutionBrute> s =
        lancer_programme(test::chemin_aide_sortie(), {"0123456789", "abcdefghijklmnopqrst", "5", "20000"});
    ASSERT_TRUE(s.ok()) << s.erreur();
    EXPECT_EQ(s.valeur().code, 5u);
    EXPECT_EQ(s.valeur().sortie.size(), 200000u);
    EXPECT_EQ(s.valeur().erreurs.size(), 400000u);
    EXPECT_EQ(s.valeur().sortie.substr(0, 20), "01234567890123456789");
}

TEST_F(Alertes, LeTestResumeLesEchecs) {
    anglais = true;
    // The address has no scheme and no secret is set, so two channels fail without touching the
    // network. The command succeeds through the default callback and is therefore left out of the
    // summary.
    Reglages r = ntfy_seul("serveur/sujet");
    r.pushover = true;
    r.commande_active = true;
    r.commande = "x";
    auto resultat = std::make_shared<ResultatTestAlertes>();
    tester_alertes(r, alerte_d, resultat, services);
    EXPECT_EQ(resultat->etat, ResultatTestAlertes::Etat::echec);
    EXPECT_EQ(resultat->texte,
              "Pushover : Pushover application token not set · ntfy : invalid ntfy address (https://server/topic)");
    EXPECT_EQ(rafraichissements, 1);

    // A failing command joins the summary after the others.
    anglais = false;
    lancer_aide({"", "boom", "1"});
    // With a valid address ntfy now succeeds and drops out of the text. The same result object is
    // reused, so the new summary has to replace the old one.
    r.ntfy_url = serveur.adresse() + "/s";
    tester_alertes(r, alerte_d, resultat, services);
    EXPECT_EQ(resultat->texte, "Pushover : jeton d'application Pushover non renseigné · Commande : boom");
    EXPECT_EQ(rafraichissements, 2);
}

// traiter_alertes on a real reglages.json in a temporary data folder.
class AlertesPeriodiques : public Alertes {
protected:
    DossierTemp temp;
    // Built after temp because it needs the folder's path, and destroyed before it. It points
    // APPDATA at the temporary folder, so the tests read and write their own reglages.json there.
    VariableTemp appdata{"APPDATA", temp.texte()};
    ServeurHttp pushover{500};

    void SetUp() override {
        // Has to come first: it points adresse_pushover at the common server, and the line after
        // the check replaces that with the server answering 500.
        Alertes::SetUp();
        ASSERT_TRUE(pushover.pret());
        services.adresse_pushover = pushover.adresse();
        secrets = {{"pushover-jeton", "j"}, {"pushover-utilisateur", "u"}};
        Reglages fichier;
        // Three starting states: C: without a date, D: with an old one that a new alert must
        // replace, and E: with false in its second field. The tests find them again by index.
        fichier.lecteurs = {{"C:", true, 50, std::nullopt}, {"D:", true, 20, "2020-01-01T00:00:00+01:00"},
                            {"E:", false, 10, std::nullopt}};
        fichier.commande = "dans le fichier";
        ASSERT_TRUE(enregistrer_reglages(fichier).ok());
    }

    std::string lire_fichier() const { return test::lire_tout(temp.natif() / "Tolvex" / "reglages.json"); }

    // The settings copy handed to the thread: Pushover against a server
    // answering 500, ntfy against the test server.
    Reglages copie() const {
        Reglages r = ntfy_seul(serveur.adresse() + "/s");
        r.pushover = true;
        r.commande = "dans la copie";
        return r;
    }

    // Returns void because the ASSERT macros leave the function with a plain return; a failure
    // here ends the helper, not the test that called it.
    static void proche_de_maintenant(const std::optional<std::string>& date) {
        ASSERT_TRUE(date.has_value());
        const auto lue = lire_rfc3339(*date);
        ASSERT_TRUE(lue.has_value()) << *date;
        // A minute either way leaves room for a slow run while still rejecting the 2020 date from
        // the file. The offset is compared too, so a right instant written in another time zone
        // fails.
        EXPECT_LE(std::abs(secondes_entre(*lue, maintenant())), 60);
        EXPECT_EQ(lue->decalage, maintenant().decalage);
    }
};

TEST_F(AlertesPeriodiques, PushoverEchoueNtfyPasseLaDateEstEnregistree) {
    // One successful channel is enough to record the date, even though Pushover got a 500. Only
    // the alerted drive changes: C: and E: keep no date.
    traiter_alertes(copie(), {alerte_d}, services);
    EXPECT_EQ(pushover.requetes().size(), 1u);
    EXPECT_EQ(serveur.requetes().size(), 1u);
    const Reglages apres = charger_reglages();
    ASSERT_EQ(apres.lecteurs.size(), 3u);
    EXPECT_EQ(apres.lecteurs[0].derniere_alerte, std::nullopt);
    proche_de_maintenant(apres.lecteurs[1].derniere_alerte);
    EXPECT_EQ(apres.lecteurs[2].derniere_alerte, std::nullopt);
    // The file was loaded again: its own fields stay, not the copy's.
    EXPECT_EQ(apres.commande, "dans le fichier");
    EXPECT_FALSE(apres.ntfy);
}

TEST_F(AlertesPeriodiques, ToutEchoueRienNEstEnregistre) {
    serveur.repondre(503);
    const std::string avant = lire_fichier();
    // Two alerts over two channels make two requests on each server. With all four failed the file
    // must stay the same byte for byte, so D: keeps its 2020 date.
    traiter_alertes(copie(), {alerte_d, {"C:", 3, 50}}, services);
    EXPECT_EQ(pushover.requetes().size(), 2u);
    EXPECT_EQ(serveur.requetes().size(), 2u);
    EXPECT_EQ(lire_fichier(), avant);
    // No channel at all: nothing attempted, nothing recorded either.
    traiter_alertes(Reglages{}, {alerte_d}, services);
    EXPECT_EQ(lire_fichier(), avant);
}

TEST_F(AlertesPeriodiques, DeuxLecteursChacunSonEnvoi) {
    // Each alert is sent on its own, in the order given, not merged into one message, and each
    // drive gets its own date.
    traiter_alertes(copie(), {{"C:", 3, 50}, alerte_d}, services);
    const auto recues = serveur.requetes();
    ASSERT_EQ(recues.size(), 2u);
    EXPECT_EQ(recues[0].entete("Title"), "Disque C: presque plein");
    EXPECT_EQ(recues[1].entete("Title"), "Disque D: presque plein");
    const Reglages apres = charger_reglages();
    proche_de_maintenant(apres.lecteurs[0].derniere_alerte);
    proche_de_maintenant(apres.lecteurs[1].derniere_alerte);
    EXPECT_EQ(apres.lecteurs[2].derniere_alerte, std::nullopt);
}

TEST_F(AlertesPeriodiques, LaLettreDoitEtreIdentiqueOctetPourOctet) {
    const Reglages avant = charger_reglages();
    // Both alerts are sent, but "d:" is not "D:" and "F:" has no entry, so no date is written and
    // no drive is added.
    traiter_alertes(copie(), {{"d:", 7, 20}, {"F:", 1, 5}}, services);
    EXPECT_EQ(serveur.requetes().size(), 2u);
    EXPECT_EQ(charger_reglages(), avant);
}

TEST_F(AlertesPeriodiques, LaCommandeSeuleSuffit) {
    Reglages r;
    r.commande_active = true;
    r.commande = "exit 0";
    // The default callback reports success, which counts like an accepted HTTP request. The date
    // is written even though the entry for E: was saved with false.
    traiter_alertes(r, {{"E:", 1, 10}}, services);
    ASSERT_EQ(appels.size(), 1u);
    proche_de_maintenant(charger_reglages().lecteurs[2].derniere_alerte);
}

TEST_F(AlertesPeriodiques, LeTestNEnregistreJamais) {
    const std::string avant = lire_fichier();
    auto resultat = std::make_shared<ResultatTestAlertes>();
    // ntfy succeeds here, which would be enough for traiter_alertes to record a date;
    // tester_alertes sends the same alert and leaves the file alone.
    tester_alertes(copie(), alerte_d, resultat, services);
    EXPECT_EQ(resultat->etat, ResultatTestAlertes::Etat::echec);
    EXPECT_EQ(resultat->texte, "Pushover : statut HTTP 500");
    EXPECT_EQ(lire_fichier(), avant);
}

}  // namespace

namespace {

TEST(TestAlertes, LeRafraichissementPasseParLaFenetre) {
    // Static so that the lambda can reach it without a capture and it outlives the test, since the
    // published callback may stay in place afterwards. The check compares with the earlier count,
    // so repeated runs in one process still pass.
    static std::atomic<int> demandes{0};
    publier_contexte_fenetre([] { ++demandes; });
    auto resultat = std::make_shared<ResultatTestAlertes>();
    const int avant = demandes;
    // Default services, so the refresh goes through the published callback rather than a fixture
    // member. The empty settings switch on no channel, so nothing is sent, and join comes before
    // the result is read.
    std::thread fil(tester_alertes, Reglages{}, alerte_d, resultat, ServicesAlertes{});
    fil.join();
    EXPECT_EQ(demandes, avant + 1);
    EXPECT_EQ(resultat->etat, ResultatTestAlertes::Etat::envoyee);
}

}  // namespace
