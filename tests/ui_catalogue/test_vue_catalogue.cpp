/*
 * Checks the rows, links and requests of the catalogue view against a real catalogue.json in a
 * temporary data folder. A typical test loads a JSON text into app.catalogue, fills a
 * DemandesCatalogue as the view would and passes it to executer_demandes. It then compares the
 * catalogue in memory, the file read back with relu(), and the paths that the refresh after a save
 * put in app.etats. The language and demo mode are shared flags that the fixture resets before and
 * after a test, so a test may switch them and leave them so.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "aide/ouvertures.hpp"
#include "fixture_catalogue.hpp"
#include "theme/palette.hpp"
#include "ui/vue_catalogue.hpp"
#include "ui/vue_editeur.hpp"

using namespace tolvex;
using test::CatalogueTest;
using test::chemins_evalues;
using test::noms;

namespace {

// Stands between a number and its unit in the expected cells. An ordinary space there would look
// the same in a failure message and still compare unequal.
const std::string nbsp = "\u00A0";

// Built-in entries by their number in the shipped list.
const Coupable& base(const Application& app, std::size_t numero) { return app.catalogue.base.at(numero - 1); }

// Counts the entries that have both the wanted origin and the wanted path; each comparison adds 0
// or 1 to n. Paths go through meme_chemin rather than ==, so the count follows the program's own
// idea of equal paths.
std::size_t occurrences(const std::vector<EntreeCatalogue>& effectif, const std::string& chemin, bool perso) {
    std::size_t n = 0;
    for (const EntreeCatalogue& e : effectif) n += e.perso == perso && meme_chemin(e.coupable.chemin, chemin);
    return n;
}

TEST(TablesCatalogue, UnknownTypesReadAsFolderAndCaseCounts) {
    struct Cas {
        const char* type;
        const char* francais;
        const char* anglais;
    };
    // "fichier" gives "Fichier", but "Fichier" with a capital is not a known tag and falls back to
    // "Dossier", as do "bizarre" and the empty type.
    for (const Cas& c : {Cas{"dossier", "Dossier", "Folder"}, Cas{"fichier", "Fichier", "File"},
                         Cas{"rust-target", "Dossiers target Rust", "Rust target folders"},
                         Cas{"fausse-piste", "Fausse piste", "False lead"}, Cas{"Fichier", "Dossier", "Folder"},
                         Cas{"bizarre", "Dossier", "Folder"}, Cas{"", "Dossier", "Folder"}}) {
        EXPECT_EQ(libelle_type(c.type, false), c.francais) << c.type;
        EXPECT_EQ(libelle_type(c.type, true), c.anglais) << c.type;
    }
}

// The members a variant needs in the file.
std::string champs(std::string_view cle) {
    // The text begins with a comma because it is spliced in right after the type's value; the
    // empty result for the other kinds leaves the object valid JSON.
    if (cle == "programme") return R"(, "exe": "uv")";
    if (cle == "powershell") return R"(, "script": "Get-Date")";
    return "";
}

// The keys of the action table are the tags the catalogue file uses.
TEST_F(CatalogueTest, ActionKeysAreTheTagsOfTheFile) {
    std::string json = R"({"coupables": [)";
    // Writes one entry per row of types_action, in table order, so that perso[i] must come from
    // row i. The comma goes before each entry but the first.
    for (std::size_t i = 0; i < types_action.size(); ++i)
        json += std::string(i ? "," : "") + R"({"nom": "n", "type": "dossier", "chemin": "T:\\x", "seuilGo": 1,)" +
                R"("action": {"type": ")" + types_action[i].cle + R"(")" + champs(types_action[i].cle) + "}}";
    charger(json + "]}");
    // Fatal on purpose: the loop below indexes perso by the table's size and would read past the
    // end if an entry had been dropped.
    ASSERT_EQ(app.catalogue.perso.size(), types_action.size());
    for (std::size_t i = 0; i < types_action.size(); ++i) {
        // Ties the order of the table to the order of the alternatives in the Action variant. A
        // kind inserted in one and not at the same place in the other fails here.
        EXPECT_EQ(app.catalogue.perso[i].action.index(), i) << types_action[i].cle;
        EXPECT_EQ(cle_action(app.catalogue.perso[i].action), types_action[i].cle);
        EXPECT_EQ(libelle_action(app.catalogue.perso[i].action, false), types_action[i].francais);
        EXPECT_EQ(libelle_action(app.catalogue.perso[i].action, true), types_action[i].anglais);
    }
}

// The numbers passed to base() are positions counted from 1, so adding or moving an entry in the
// shipped list shifts the expectations of this test and of the others that use base().
TEST_F(CatalogueTest, CellsOfBuiltInRows) {
    app.catalogue = charger_catalogue();
    const LigneCatalogue l1 = vue_ligne_catalogue(base(app, 1), false);
    EXPECT_EQ(l1.nom, "Rapports de plantage du noyau");
    EXPECT_EQ(l1.chemin, "C:\\Windows\\LiveKernelReports");
    EXPECT_EQ(l1.type, "Dossier");
    EXPECT_EQ(l1.seuil, "2" + nbsp + "Go");
    EXPECT_EQ(l1.action, "Supprimer des fichiers");
    EXPECT_EQ(l1.couleur_action, theme::encre_secondaire);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the note
    // begins with this text; its end is left free to change.
    EXPECT_EQ(l1.note.rfind("Windows y écrit un rapport", 0), 0u);

    const LigneCatalogue en2 = vue_ligne_catalogue(base(app, 2), true);
    EXPECT_EQ(en2.nom, "Full memory dump");
    EXPECT_EQ(en2.type, "File");
    EXPECT_EQ(en2.seuil, "0.5" + nbsp + "GB");
    EXPECT_EQ(en2.note, "Recreated on every blue screen. Useless once the crash has been analysed.");
    // The same threshold of 0.5 takes a decimal comma and "Go" in French, a point and "GB" in
    // English.
    EXPECT_EQ(vue_ligne_catalogue(base(app, 2), false).seuil, "0,5" + nbsp + "Go");

    // Both notes empty: no note line in either language.
    EXPECT_EQ(vue_ligne_catalogue(base(app, 3), false).note, "");
    EXPECT_EQ(vue_ligne_catalogue(base(app, 3), true).note, "");

    // The advanced actions stand out.
    const LigneCatalogue uv = vue_ligne_catalogue(base(app, 16), false);
    EXPECT_EQ(uv.action, "Programme (avancé)");
    EXPECT_EQ(uv.couleur_action, theme::ambre);

    // False leads have no threshold to show, so the cell holds a dash in place of a number with
    // its unit.
    for (std::size_t n : {23, 24, 25}) {
        EXPECT_EQ(vue_ligne_catalogue(base(app, n), false).seuil, "-") << n;
        EXPECT_EQ(vue_ligne_catalogue(base(app, n), true).type, "False lead") << n;
    }
    EXPECT_EQ(vue_ligne_catalogue(base(app, 15), true).type, "Rust target folders");
}

TEST_F(CatalogueTest, CellsOfPersonalRows) {
    charger(R"({"coupables": [
        {"nom": "Seul en français", "type": "bizarre", "chemin": "%LOCALAPPDATA%\\X\\*", "seuilGo": 2.5,
         "note": "Une note.", "action": {"type": "powershell", "script": "Get-Item $Chemin"}},
        {"nom": "Deux", "nom_en": "Two", "type": "fichier", "chemin": "T:\\f", "seuilGo": 0, "note": "fr",
         "note_en": "en", "action": {"type": "corbeille"}}
    ]})");
    const LigneCatalogue l = vue_ligne_catalogue(app.catalogue.perso[0], true);
    // The entry has neither nom_en nor note_en, so the English row falls back to the French name
    // and note instead of showing empty cells.
    EXPECT_EQ(l.nom, "Seul en français");
    EXPECT_EQ(l.note, "Une note.");
    EXPECT_EQ(l.chemin, "%LOCALAPPDATA%\\X\\*");  // as written, nothing expanded
    EXPECT_EQ(l.type, "Folder");
    EXPECT_EQ(l.seuil, "2.5" + nbsp + "GB");
    EXPECT_EQ(l.action, "PowerShell script (advanced)");
    EXPECT_EQ(l.couleur_action, theme::ambre);
    EXPECT_EQ(vue_ligne_catalogue(app.catalogue.perso[0], false).seuil, "2,5" + nbsp + "Go");

    const LigneCatalogue deux = vue_ligne_catalogue(app.catalogue.perso[1], true);
    EXPECT_EQ(deux.nom, "Two");
    EXPECT_EQ(deux.note, "en");
    // A threshold of zero is still a number with its unit; the dash is not used for it.
    EXPECT_EQ(deux.seuil, "0" + nbsp + "GB");
    EXPECT_EQ(deux.couleur_action, theme::encre_secondaire);
    EXPECT_EQ(vue_ligne_catalogue(app.catalogue.perso[1], false).nom, "Deux");
}

// Overridden: only the tag; once the personal entry is gone the links come back.
TEST_F(CatalogueTest, OverriddenEntryShowsOnlyTheTagUntilItsCulpritIsRemoved) {
    charger(R"({"coupables": [{"nom": "Le mien", "type": "dossier", "chemin": "c:\\windows\\temp\\", "seuilGo": 1}],
                "masques": ["C:\\pagefile.sys"]})");
    // The personal path is in lower case and ends with a backslash, yet it must be recognised as
    // that of built-in entry 7. Entry 8 has no personal counterpart and keeps its links.
    const LiensBase l7 = liens_base(app.catalogue, base(app, 7));
    EXPECT_TRUE(l7.personnalise);
    EXPECT_FALSE(liens_base(app.catalogue, base(app, 8)).personnalise);
    // Hidden and overridden are separate states: the mask on C:\pagefile.sys sets masque for entry
    // 25 without setting personnalise.
    EXPECT_TRUE(liens_base(app.catalogue, base(app, 25)).masque);
    EXPECT_FALSE(liens_base(app.catalogue, base(app, 25)).personnalise);
    EXPECT_FALSE(liens_base(app.catalogue, base(app, 24)).masque);

    DemandesCatalogue d;
    d.retrait = 0;
    executer_demandes(app, d);
    // The request only records which entry is meant; the removal waits for confirmer_retrait.
    // Index 0 is a real choice here, different from an empty optional.
    EXPECT_EQ(app.retrait, 0u);
    EXPECT_EQ(nom_retrait(app), "Le mien");
    confirmer_retrait(app);
    const LiensBase apres = liens_base(app.catalogue, base(app, 7));
    EXPECT_FALSE(apres.personnalise);
    EXPECT_FALSE(apres.masque);
    EXPECT_TRUE(relu().perso.empty());
    // Removing the personal entry rewrites the file, and the unrelated mask must survive that.
    EXPECT_EQ(relu().masques, std::vector<std::string>{"C:\\pagefile.sys"});
}

// Hide, then show again: each writes the file and the statuses follow at once.
TEST_F(CatalogueTest, HideAndShowAgainSaveAndRefresh) {
    charger(R"({"coupables": [{"nom": "A", "type": "dossier", "chemin": "T:\\A", "seuilGo": 1}], "masques": []})");
    // Fills app.etats before anything is hidden, to have a list to compare with afterwards.
    rafraichir_donnees(app, true);
    const std::vector<std::string> avant = chemins_evalues(app);
    // The built-in %LECTEUR%\$Recycle.Bin shows up here as T:\$Recycle.Bin. Were it not evaluated
    // at first, its absence after hiding would prove nothing.
    ASSERT_EQ(std::count(avant.begin(), avant.end(), "T:\\$Recycle.Bin"), 1);

    DemandesCatalogue masquer;
    masquer.masque = base(app, 20);
    executer_demandes(app, masquer);
    // The mask keeps the path as the entry writes it, with %LECTEUR% unexpanded, although the
    // evaluated path was T:\$Recycle.Bin.
    EXPECT_EQ(relu().masques, std::vector<std::string>{"%LECTEUR%\\$Recycle.Bin"});
    EXPECT_EQ(noms(relu().perso), std::vector<std::string>{"A"});
    EXPECT_EQ(app.message, "Catalogue enregistré.");
    EXPECT_TRUE(app.message_ok);
    EXPECT_EQ(chemins_evalues(app), std::vector<std::string>{"T:\\A"});
    EXPECT_TRUE(liens_base(app.catalogue, base(app, 20)).masque);

    anglais.store(true);
    // Cleared so that the message checked below can only come from the second save.
    app.message.reset();
    DemandesCatalogue reactiver;
    // The same request works as a toggle: on an entry already hidden, it takes the mask away.
    reactiver.masque = base(app, 20);
    executer_demandes(app, reactiver);
    EXPECT_TRUE(relu().masques.empty());
    EXPECT_EQ(app.message, "Catalog saved.");
    EXPECT_EQ(chemins_evalues(app).size(), avant.size());
    EXPECT_FALSE(liens_base(app.catalogue, base(app, 20)).masque);
}

// A mask written otherwise (capitals, trailing backslash) is the entry's and goes with the toggle.
TEST_F(CatalogueTest, ShowAgainRemovesAMaskWrittenOtherwise) {
    // JSON escapes remain in the raw string, so the first mask is read as %lecteur%\$RECYCLE.BIN
    // followed by two backslashes. The second mask is there to show that the toggle leaves other
    // masks in place.
    charger(R"({"coupables": [], "masques": ["%lecteur%\\$RECYCLE.BIN\\\\", "T:\\Nulle part"]})");
    ASSERT_TRUE(liens_base(app.catalogue, base(app, 20)).masque);
    DemandesCatalogue d;
    d.masque = base(app, 20);
    executer_demandes(app, d);
    EXPECT_EQ(relu().masques, std::vector<std::string>{"T:\\Nulle part"});
}

TEST_F(CatalogueTest, EditAndRemoveRequestsWriteNothing) {
    charger_abc();
    const std::string avant = contenu();
    DemandesCatalogue d;
    // Indexes into perso start at 0, so 1 means B.
    d.modification = 1;
    executer_demandes(app, d);
    EXPECT_EQ(app.editeur.mode, EtatEditeur::Mode::Modification);
    EXPECT_EQ(app.editeur.index, 1u);
    EXPECT_EQ(app.coupable_edite, app.catalogue.perso[1]);

    DemandesCatalogue r;
    r.retrait = 2;
    executer_demandes(app, r);
    EXPECT_EQ(app.retrait, 2u);
    EXPECT_EQ(app.editeur.index, 1u);  // the editor is left as it was
    EXPECT_EQ(contenu(), avant);
    // An empty message shows that no save was even attempted, beyond the file being unchanged.
    EXPECT_FALSE(app.message);
}

// "Customize" opens the editor on a copy; only a save moves it to the user's culprits.
TEST_F(CatalogueTest, CustomizeMovesToYourCulpritsOnlyOnSave) {
    app.catalogue = charger_catalogue();
    DemandesCatalogue d;
    d.personnalisation = base(app, 1);
    executer_demandes(app, d);
    EXPECT_EQ(app.editeur.mode, EtatEditeur::Mode::Nouveau);
    Coupable attendu = base(app, 1);
    // The discovery date is the one field that differs from the built-in entry: the copy is dated
    // today.
    attendu.decouvert = date_du_jour(maintenant());
    EXPECT_EQ(app.coupable_edite, attendu);
    EXPECT_TRUE(app.catalogue.perso.empty());
    EXPECT_FALSE(std::filesystem::exists(fichier()));

    fermer_editeur(app);
    EXPECT_TRUE(app.catalogue.perso.empty());
    EXPECT_FALSE(std::filesystem::exists(fichier()));

    // Closing the editor threw the copy away, so the same request has to open a fresh one before
    // the save.
    executer_demandes(app, d);
    // std::get throws if the action is of another kind, so this relies on built-in entry 1 being a
    // Supprimer.
    std::get<Supprimer>(app.coupable_edite.action).jours = 7;
    ASSERT_TRUE(enregistrer_editeur(app));
    ASSERT_EQ(relu().perso.size(), 1u);
    EXPECT_EQ(relu().perso[0], app.catalogue.perso[0]);
    EXPECT_EQ(std::get<Supprimer>(relu().perso[0].action).jours, 7u);
    EXPECT_TRUE(liens_base(app.catalogue, base(app, 1)).personnalise);
    // The effective catalogue must hold this path once: the personal entry takes the place of the
    // built-in one instead of standing beside it.
    const auto effectif = construire_catalogue_effectif(app.catalogue);
    EXPECT_EQ(occurrences(effectif, base(app, 1).chemin, false), 0u);
    EXPECT_EQ(occurrences(effectif, base(app, 1).chemin, true), 1u);

    // Another path: an independent entry, and the built-in one stays in force.
    DemandesCatalogue autre;
    autre.personnalisation = base(app, 2);
    executer_demandes(app, autre);
    app.coupable_edite.chemin = "D:\\MEMORY.DMP";
    ASSERT_TRUE(enregistrer_editeur(app));
    EXPECT_EQ(relu().perso.size(), 2u);
    EXPECT_FALSE(liens_base(app.catalogue, base(app, 2)).personnalise);
    EXPECT_EQ(occurrences(construire_catalogue_effectif(app.catalogue), base(app, 2).chemin, false), 1u);
}

// A failed write: the change stays in memory, the failure is reported, the statuses still follow.
TEST_F(CatalogueTest, FailedWriteIsReportedAndKeepsTheChange) {
    charger(R"({"coupables": [], "masques": []})");
    const std::string avant = contenu();
    // Comes after the load, so that a valid file is already in place and can be compared with
    // itself after the failed save.
    bloquer_ecriture();
    DemandesCatalogue d;
    d.masque = base(app, 20);
    executer_demandes(app, d);
    ASSERT_TRUE(app.message);
    const std::string prefixe = "Catalogue non enregistré : ";
    EXPECT_EQ(app.message->rfind(prefixe, 0), 0u) << *app.message;
    // Some text must follow the prefix, so the user is given a reason and not just the fact of the
    // failure.
    EXPECT_GT(app.message->size(), prefixe.size());
    EXPECT_FALSE(app.message_ok);
    EXPECT_EQ(app.catalogue.masques, std::vector<std::string>{"%LECTEUR%\\$Recycle.Bin"});
    EXPECT_EQ(contenu(), avant);
    // The Recycle Bin was the only entry evaluated on T:, so an empty list shows that the refresh
    // ran with the new mask despite the failed write.
    EXPECT_TRUE(chemins_evalues(app).empty());

    anglais.store(true);
    sauvegarder_catalogue(app);
    EXPECT_EQ(app.message->rfind("Catalog not saved: ", 0), 0u) << *app.message;

    // The next successful save writes the whole current state.
    std::filesystem::remove_all(dossier_donnees() / "catalogue.json.tmp");
    sauvegarder_catalogue(app);
    EXPECT_TRUE(app.message_ok);
    EXPECT_EQ(relu().masques, std::vector<std::string>{"%LECTEUR%\\$Recycle.Bin"});
}

// In demo mode the user's file was not read, and it is not replaced either.
TEST_F(CatalogueTest, DemoModeLeavesTheUserFileAlone) {
    charger_abc();
    const std::string avant = contenu();
    mode_demo.store(true);
    // Loaded again with the flag set: the three entries are still in the file, but the list in
    // memory comes back empty.
    app.catalogue = charger_catalogue();
    ASSERT_TRUE(app.catalogue.perso.empty());
    DemandesCatalogue d;
    d.masque = base(app, 20);
    executer_demandes(app, d);
    creer_coupable(app);
    app.coupable_edite.nom = "Démo";
    app.coupable_edite.chemin = "T:\\Demo";
    ASSERT_TRUE(enregistrer_editeur(app));
    EXPECT_EQ(contenu(), avant);
    EXPECT_EQ(noms(app.catalogue.perso), std::vector<std::string>{"Démo"});
    // The mask hides the Recycle Bin and A, B and C were never loaded, so the entry just created
    // is alone in the statuses.
    EXPECT_EQ(chemins_evalues(app), std::vector<std::string>{"T:\\Demo"});
}

}  // namespace

// catalogue.json held at start (a folder in its place stands in for a file
// that cannot be read): the window's empty list never replaces it, and once
// it reads again the window takes it, with the user's changes on top.
TEST_F(CatalogueTest, UnreadableAtStartIsTakenBackOnceItReads) {
    std::filesystem::create_directories(fichier() / "dedans");
    app = initialiser_application(nullptr, OptionsDemarrage{"T:", std::nullopt, std::nullopt, false, 0});
    ASSERT_TRUE(app.catalogue.perso.empty());

    // The user adds X and hides a built-in entry while the file is held.
    Coupable x;
    x.nom = "X";
    x.chemin = "T:\\X";
    app.catalogue.perso.push_back(x);
    DemandesCatalogue masquer;
    masquer.masque = base(app, 20);
    executer_demandes(app, masquer);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->rfind("Catalogue non enregistré : ", 0), 0u) << *app.message;
    EXPECT_FALSE(app.message_ok);
    EXPECT_TRUE(std::filesystem::is_directory(fichier() / "dedans"));
    // The start has waited for it already: each save tries it once more, no longer.
    if (auto ouvertures = test::compter_ouvertures(dossier_donnees(), "catalogue.json")) {
        // Skipped when no counter could be obtained. Otherwise three saves in a row must each open
        // the file exactly once, which would catch retries that pile up.
        for (int i = 0; i < 3; ++i) {
            sauvegarder_catalogue(app);
            EXPECT_FALSE(app.message_ok);
            EXPECT_EQ(ouvertures->prendre(), 1) << i;
        }
    }

    // Let go of, with the user's own entries in it; B is also edited here.
    std::filesystem::remove_all(fichier());
    std::ofstream(fichier(), std::ios::binary) << R"({"coupables": [
        {"nom": "A", "type": "dossier", "chemin": "T:\\A", "seuilGo": 1},
        {"nom": "B", "type": "dossier", "chemin": "T:\\B", "seuilGo": 2},
        {"nom": "C", "type": "dossier", "chemin": "T:\\C", "seuilGo": 3}
    ], "masques": []})";
    Coupable b;
    b.nom = "B2";
    // Written differently from T:\B, yet the same path, so B2 must merge with the file's B and not
    // become a fourth entry from that list.
    b.chemin = "t:\\b\\";
    app.catalogue.perso.push_back(b);
    sauvegarder_catalogue(app);
    EXPECT_EQ(app.message, "Catalogue enregistré.");
    EXPECT_TRUE(app.message_ok);
    // The file gives the order: A, B, C, with B2 taking B's place and X, unknown to the file,
    // added at the end. The parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(noms(relu().perso), (std::vector<std::string>{"A", "B2", "C", "X"}));
    EXPECT_EQ(relu().masques, std::vector<std::string>{"%LECTEUR%\\$Recycle.Bin"});
    // The save must also bring the merged list into memory; otherwise A and C would be missing
    // from the window and lost at a later save.
    EXPECT_EQ(noms(app.catalogue.perso), noms(relu().perso));
    EXPECT_EQ(app.catalogue.masques, relu().masques);
}
