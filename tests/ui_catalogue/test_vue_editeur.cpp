/*
 * Checks the culprit editor from the helpers that prepare and verify an entry to the saves and
 * removals that change catalogue.json. Opening the editor puts a separate copy in
 * app.coupable_edite and sets app.editeur; a test edits that copy directly, then calls
 * enregistrer_editeur to store it or fermer_editeur to drop it. In Modification mode
 * app.editeur.index says which personal entry the copy replaces, so removals made meanwhile have
 * to be taken into account. Removals go through app.retrait, then confirmer_retrait or
 * annuler_retrait. The plain TESTs need no catalogue; the others use the fixture's temporary data
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "commun/date.hpp"
#include "fixture_catalogue.hpp"
#include "format/format.hpp"
#include "systeme/systeme.hpp"
#include "ui/vue_bilan.hpp"
#include "ui/vue_catalogue.hpp"
#include "ui/vue_editeur.hpp"

using namespace tolvex;
using test::CatalogueTest;
using test::chemins_evalues;
using test::noms;


namespace {

// One binary gigabyte in bytes, as a 64-bit value so that products such as 42 * gio do not
// overflow.
constexpr std::uint64_t gio = std::uint64_t{1} << 30;

// 7 March 2026 at 23:30 local time, two hours east of UTC.
const DateLocale jour{jours_depuis_civil(2026, 3, 7) * 86400 + 21 * 3600 + 30 * 60, 0, 7200};

TEST(PreparerCoupable, NameThresholdAndNoteOfTheFolder) {
    struct Cas {
        const char* chemin;
        std::uint64_t octets;
        const char* nom;
        double seuil;
    };
    // The name is what follows the last backslash: "C:\" and "C:\a\" give an empty one, and a path
    // without a backslash is taken whole. The threshold is a whole number that follows the size
    // and never falls below 1 here: 10 gio give 6, 4.2 gio give 3, 2.5 gio give 2, and an empty
    // folder gives 1.
    for (const Cas& c : {Cas{"C:\\Users\\Compte\\AppData\\Local\\Foo", 10 * gio, "Foo", 6},
                         Cas{"C:\\Jeux", gio, "Jeux", 1}, Cas{"C:\\a\\b", 5 * gio / 2, "b", 2},
                         Cas{"C:\\a\\b", 42 * gio / 10, "b", 3}, Cas{"C:\\a\\b", 12 * gio / 10, "b", 1},
                         Cas{"C:\\vide", 0, "vide", 1}, Cas{"C:\\", 3 * gio, "", 2},
                         Cas{"C:\\a\\", gio, "", 1}, Cas{"Sans barre", gio, "Sans barre", 1}}) {
        const Coupable k = coupable_du_dossier(c.chemin, c.octets, jour, false);
        EXPECT_EQ(k.nom, c.nom) << c.chemin;
        EXPECT_EQ(k.chemin, c.chemin);
        EXPECT_EQ(k.seuil_go, c.seuil) << c.chemin << " " << c.octets;
        EXPECT_EQ(k.type, "dossier");
        EXPECT_TRUE(std::holds_alternative<Aucune>(k.action));
        EXPECT_EQ(k.decouvert, "2026-03-07");
        EXPECT_EQ(k.nom_en, "");
        EXPECT_EQ(k.note_en, "");
        EXPECT_EQ(k.commande, "");
    }
    // The note's date follows the language, 07/03/2026 or 2026-03-07, whereas the decouvert field
    // checked above keeps the year-first form.
    EXPECT_EQ(coupable_du_dossier("C:\\F", 10 * gio, jour, false).note,
              formater_taille(10 * gio, false) + " le 07/03/2026.");
    EXPECT_EQ(coupable_du_dossier("C:\\F", 10 * gio, jour, true).note,
              formater_taille(10 * gio, true) + " on 2026-03-07.");
}

TEST(EditerAction, ChoosingAnotherKindGivesAFreshAction) {
    // Round trip over the table: the blank action made for a key must report that same key, so a
    // kind added to types_action without its blank action fails here.
    for (const TypeCatalogue& t : types_action) EXPECT_EQ(cle_action(action_vierge(t.cle)), t.cle);

    Action a = Supprimer{"*.dmp", 0, 100};
    choisir_action(a, "supprimer");  // the same kind: nothing changes
    EXPECT_EQ(a, Action(Supprimer{"*.dmp", 0, 100}));
    choisir_action(a, "corbeille");
    EXPECT_TRUE(std::holds_alternative<Corbeille>(a));
    choisir_action(a, "supprimer");
    // Going through another kind loses what was typed: the pattern is back to "*" and the 100 is
    // gone, so nothing set earlier comes back unseen.
    EXPECT_EQ(a, Action(Supprimer{"*", 0, 0}));

    Action p = Programme{"uv", {"cache", "prune"}};
    // Choosing the current kind again must keep the program and its arguments; only a different
    // key replaces the action.
    choisir_action(p, "programme");
    EXPECT_EQ(p, Action(Programme{"uv", {"cache", "prune"}}));
    choisir_action(p, "powershell");
    EXPECT_EQ(p, Action(Powershell{""}));
    choisir_action(p, "programme");
    EXPECT_EQ(p, Action(Programme{}));
    choisir_action(p, "aucune");
    EXPECT_TRUE(std::holds_alternative<Aucune>(p));
}

TEST(EditerAction, ArgumentsSplitAtWhiteSpace) {
    struct Cas {
        const char* saisie;
        std::vector<std::string> args;
        const char* champ;  // what the field shows once edited
    };
    // Leading white space is dropped and inner runs shrink to one space, but one trailing space
    // stays: if "cache " became "cache", the next word typed would be glued to it. The no-break
    // space and the wide U+3000 also separate arguments, and {chemin} goes through as written.
    for (const Cas& c : {Cas{"cache  prune", {"cache", "prune"}, "cache prune"}, Cas{"", {}, ""},
                         Cas{"   ", {}, ""}, Cas{"cache ", {"cache"}, "cache "}, Cas{"cache \t ", {"cache"}, "cache "},
                         Cas{" \tcache\nclean  --force", {"cache", "clean", "--force"}, "cache clean --force"},
                         Cas{"a\u00A0b\u3000c", {"a", "b", "c"}, "a b c"},
                         Cas{"{chemin}\\été", {"{chemin}\\été"}, "{chemin}\\été"}}) {
        EXPECT_EQ(decouper_arguments(c.saisie), c.args) << c.saisie;
        EXPECT_EQ(normaliser_arguments(c.saisie), c.champ) << c.saisie;
        // Cleaning the field never changes the arguments it gives.
        EXPECT_EQ(decouper_arguments(normaliser_arguments(c.saisie)), c.args) << c.saisie;
    }
}

TEST(VerifierCoupable, NameAndPathAreRequired) {
    struct Cas {
        const char* nom;
        const char* chemin;
        bool refuse;
    };
    // White space alone counts as empty, including U+00A0, U+2003 and line breaks. Spaces around
    // real text are accepted, and "y" passes as a path: only presence is checked, not whether the
    // path exists or is well formed.
    for (const Cas& c : {Cas{"", "C:\\x", true}, Cas{"   ", "C:\\x", true}, Cas{"\u00A0\u2003\t", "C:\\x", true},
                         Cas{"Nom", "", true}, Cas{"Nom", " \n ", true}, Cas{"  Nom  ", " C:\\x ", false},
                         Cas{"x", "y", false}}) {
        Coupable k;
        k.nom = c.nom;
        k.chemin = c.chemin;
        const auto fr = verifier_coupable(k, false);
        EXPECT_EQ(fr.has_value(), c.refuse) << c.nom << "|" << c.chemin;
        // Accepted rows return an empty optional, so the message is read only for the refused
        // ones.
        if (fr) {
            EXPECT_EQ(*fr, "Le nom et le chemin sont obligatoires.");
            EXPECT_EQ(verifier_coupable(k, true), "Name and path are required.");
        }
    }
}

TEST_F(CatalogueTest, EachOpeningReplacesTheEditorAndClearsItsError) {
    charger_abc();
    // Opens C and leaves an unsaved change and an error behind, so that the next opening has
    // something to clear.
    modifier_coupable(app, 2);
    app.coupable_edite.nom = "changé";
    app.erreur_editeur = "x";

    creer_coupable(app);
    EXPECT_EQ(app.editeur.mode, EtatEditeur::Mode::Nouveau);
    EXPECT_FALSE(app.erreur_editeur);
    Coupable vierge;
    vierge.type = "dossier";
    // A blank entry starts as a folder with a threshold of 5, dated today; its other fields keep
    // the defaults of Coupable.
    vierge.seuil_go = 5.0;
    vierge.decouvert = date_du_jour(maintenant());
    EXPECT_EQ(app.coupable_edite, vierge);

    // "Add to catalog" while the editor holds unsaved changes.
    app.coupable_edite.nom = "pas enregistré";
    app.erreur_editeur = "x";
    // Switched before preparer_coupable, which words the note in the language in force when it is
    // called.
    anglais.store(true);
    preparer_coupable(app, "T:\\Gros\\Dossier", 10 * gio);
    EXPECT_EQ(app.editeur.mode, EtatEditeur::Mode::Nouveau);
    EXPECT_FALSE(app.erreur_editeur);
    EXPECT_EQ(app.coupable_edite.nom, "Dossier");
    EXPECT_EQ(app.coupable_edite.seuil_go, 6);
    EXPECT_EQ(app.coupable_edite.note,
              formater_taille(10 * gio, true) + " on " + date_du_jour(maintenant()) + ".");

    app.erreur_editeur = "x";
    modifier_coupable(app, 1);
    EXPECT_EQ(app.editeur.mode, EtatEditeur::Mode::Modification);
    EXPECT_EQ(app.editeur.index, 1u);
    EXPECT_EQ(app.coupable_edite, app.catalogue.perso[1]);
    EXPECT_FALSE(app.erreur_editeur);
    EXPECT_EQ(textes_editeur(app.editeur, true).titre, "Edit culprit");
    EXPECT_EQ(textes_editeur(app.editeur, false).titre, "Modifier le coupable");
    EXPECT_EQ(textes_editeur({EtatEditeur::Mode::Nouveau}, false).titre, "Nouveau coupable");
    // None of the openings wrote anything: the file still holds the three names, without "changé"
    // or "pas enregistré".
    EXPECT_TRUE(noms(relu().perso) == (std::vector<std::string>{"A", "B", "C"}));
}

// A refused save keeps the editor open with the text as typed; the
// message stays until the next save; the accepted one stores the text untrimmed.
TEST_F(CatalogueTest, RefusedSaveKeepsTheEditorThenSavesAsTyped) {
    charger_abc();
    const std::string avant = contenu();
    // A drive root has no last folder name, so the editor opens with an empty name and the first
    // save is bound to be refused.
    preparer_coupable(app, "T:\\", 3 * gio);
    app.coupable_edite.note = "ma note";
    EXPECT_FALSE(enregistrer_editeur(app));
    EXPECT_EQ(app.editeur.mode, EtatEditeur::Mode::Nouveau);
    EXPECT_EQ(app.erreur_editeur, "Le nom et le chemin sont obligatoires.");
    EXPECT_EQ(app.coupable_edite.chemin, "T:\\");
    EXPECT_EQ(app.coupable_edite.note, "ma note");
    EXPECT_EQ(app.catalogue.perso.size(), 3u);
    EXPECT_EQ(contenu(), avant);
    // A refusal shows in erreur_editeur alone; app.message reports on writes, and none took place.
    EXPECT_FALSE(app.message);

    app.coupable_edite.nom = "   ";
    EXPECT_FALSE(enregistrer_editeur(app));
    EXPECT_EQ(app.erreur_editeur, "Le nom et le chemin sont obligatoires.");

    app.coupable_edite.nom = "  Racine  ";
    ASSERT_TRUE(enregistrer_editeur(app));
    EXPECT_FALSE(app.editeur.ouvert());
    EXPECT_FALSE(app.erreur_editeur);
    EXPECT_EQ(app.message, "Catalogue enregistré.");
    EXPECT_TRUE(app.message_ok);
    const Catalogue fichier = relu();
    // The check ignores the surrounding spaces but the stored name keeps them: what is verified is
    // not what is rewritten.
    EXPECT_EQ(noms(fichier.perso), (std::vector<std::string>{"A", "B", "C", "  Racine  "}));
    EXPECT_EQ(fichier.perso[3].note, "ma note");
    // The threshold worked out when the editor opened, 2 for 3 gio, came through both refusals
    // unchanged.
    EXPECT_EQ(fichier.perso[3].seuil_go, 2);
    // The refresh evaluates the new entry at once.
    EXPECT_EQ(app.etats.size(), 5u);  // A, B, C, the drive's Recycle Bin and the new one
}

TEST_F(CatalogueTest, EditingReplacesTheEntryAndCancelLeavesAllAlone) {
    charger_abc();
    const std::string avant = contenu();
    modifier_coupable(app, 1);
    app.coupable_edite.nom = "B2";
    app.coupable_edite.action = Programme{"pip", decouper_arguments("cache  purge")};
    // The copy is dropped with its new name and action. Had the editor worked on the entry itself,
    // perso would already show B2 here.
    fermer_editeur(app);
    EXPECT_FALSE(app.editeur.ouvert());
    EXPECT_EQ(noms(app.catalogue.perso), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(contenu(), avant);

    modifier_coupable(app, 1);
    app.coupable_edite.nom = "B2";
    app.coupable_edite.action = Programme{"pip", decouper_arguments("cache  purge")};
    ASSERT_TRUE(enregistrer_editeur(app));
    const Catalogue fichier = relu();
    // The saved copy goes back to position 1, so editing does not move an entry to the end of the
    // list.
    EXPECT_EQ(noms(fichier.perso), (std::vector<std::string>{"A", "B2", "C"}));
    EXPECT_EQ(fichier.perso[1].action, Action(Programme{"pip", {"cache", "purge"}}));
    EXPECT_EQ(fichier.perso[1].note, "bee");  // the fields not touched stay
}

// A removal confirmed while the editor is open on another entry: the save
// replaces the entry that was opened, never another one.
TEST_F(CatalogueTest, RemovalWhileEditingNeverLetsTheSaveOverwriteAnotherEntry) {
    struct Cas {
        std::size_t edite, retire;
        std::vector<std::string> attendu;
    };
    // With C open at index 2, removing A moves C to index 1, and the save must land there: B, C2.
    // Removing a later entry changes nothing for the one being edited. Removing the very entry
    // being edited leaves nothing to replace, so B2 is added at the end. An index of 5 removes
    // nothing.
    for (const Cas& c : {Cas{2, 0, {"B", "C2"}}, Cas{1, 0, {"B2", "C"}}, Cas{0, 2, {"A2", "B"}},
                         Cas{1, 1, {"A", "C", "B2"}}, Cas{0, 5, {"A2", "B", "C"}}}) {
        // Each case starts again from A, B and C, since the previous one has changed both the file
        // and the list.
        charger_abc();
        modifier_coupable(app, c.edite);
        app.coupable_edite.nom += "2";
        app.retrait = c.retire;
        confirmer_retrait(app);
        ASSERT_TRUE(enregistrer_editeur(app));
        EXPECT_EQ(noms(relu().perso), c.attendu) << c.edite << " " << c.retire;
    }
}

// An index that no longer designates an entry: the copy is added rather than lost.
TEST_F(CatalogueTest, StaleEditIndexAppends) {
    charger_abc();
    modifier_coupable(app, 2);
    app.coupable_edite.nom = "C2";
    // The list shrinks without going through confirmer_retrait, so the editor's index stays at 2
    // while only positions 0 and 1 remain.
    app.catalogue.perso.pop_back();
    ASSERT_TRUE(enregistrer_editeur(app));
    EXPECT_EQ(noms(relu().perso), (std::vector<std::string>{"A", "B", "C2"}));
}

TEST_F(CatalogueTest, RemovalConfirmation) {
    charger_abc();
    // Set directly, as a removal request would do; the name shown in the question is looked up
    // from this index.
    app.retrait = 1;
    EXPECT_EQ(nom_retrait(app), "B");
    const TextesRetrait fr = textes_retrait(nom_retrait(app), false);
    EXPECT_EQ(fr.titre, "Retirer du catalogue");
    EXPECT_EQ(fr.question, "Retirer « B » de vos coupables ? Rien n'est supprimé sur le disque.");
    EXPECT_EQ(textes_retrait("B", true).question, "Remove \"B\" from your culprits? Nothing is deleted from the disk.");

    const std::string avant = contenu();
    annuler_retrait(app);
    // Cancelling empties the optional, which is what ends the pending removal.
    EXPECT_FALSE(app.retrait);
    EXPECT_EQ(contenu(), avant);
    EXPECT_EQ(app.catalogue.perso.size(), 3u);

    app.retrait = 1;
    confirmer_retrait(app);
    EXPECT_FALSE(app.retrait);
    EXPECT_EQ(noms(relu().perso), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(app.message, "Catalogue enregistré.");
    EXPECT_EQ(chemins_evalues(app).size(), 3u);  // A, C and the drive's Recycle Bin
}

// An index past the end: an empty name, nothing removed, the file written all the same.
TEST_F(CatalogueTest, StaleRemovalStillWritesTheCatalogue) {
    charger_abc();
    // With the file gone, finding its three entries again below proves that the confirmation wrote
    // it.
    std::filesystem::remove(fichier());
    // Equal to the size of the list, the first index that is out of range.
    app.retrait = 3;
    EXPECT_EQ(nom_retrait(app), "");
    EXPECT_EQ(textes_retrait(nom_retrait(app), false).question,
              "Retirer «  » de vos coupables ? Rien n'est supprimé sur le disque.");
    confirmer_retrait(app);
    EXPECT_FALSE(app.retrait);
    EXPECT_EQ(noms(relu().perso), (std::vector<std::string>{"A", "B", "C"}));
}

// A failed write after a save or a removal: the editor closes all the same
// and the change stays in memory.
TEST_F(CatalogueTest, FailedWriteAfterSaveOrRemoval) {
    charger_abc();
    const std::string avant = contenu();
    bloquer_ecriture();
    modifier_coupable(app, 0);
    app.coupable_edite.nom = "A2";
    // The result says whether the entry was accepted, not whether the file was written: a failed
    // write still returns true and is reported through app.message and message_ok.
    EXPECT_TRUE(enregistrer_editeur(app));
    EXPECT_FALSE(app.editeur.ouvert());
    EXPECT_FALSE(app.message_ok);
    EXPECT_EQ(app.message->rfind("Catalogue non enregistré : ", 0), 0u);
    EXPECT_EQ(noms(app.catalogue.perso), (std::vector<std::string>{"A2", "B", "C"}));

    app.retrait = 2;
    // Without this, the message left by the failed save would satisfy the check after the removal.
    app.message.reset();
    confirmer_retrait(app);
    EXPECT_FALSE(app.message_ok);
    EXPECT_EQ(app.message->rfind("Catalogue non enregistré : ", 0), 0u);
    // The removal applies on top of the rename that never reached the file, so changes add up in
    // memory while writes fail.
    EXPECT_EQ(noms(app.catalogue.perso), (std::vector<std::string>{"A2", "B"}));
    EXPECT_EQ(contenu(), avant);
}

}  // namespace

// A name or note typed over the one the editor opened with is the user's
// text in both languages: the English one it replaced is dropped. One left
// as it was keeps its English text.
TEST_F(CatalogueTest, ANameOrNoteTypedOverShowsInBothLanguages) {
    Coupable integre;
    integre.nom = "Caches de Foo";
    integre.nom_en = "Foo caches";
    integre.note = "Recréés au besoin.";
    integre.note_en = "Made again when needed.";
    integre.type = "dossier";
    integre.chemin = "T:\\Foo";
    integre.seuil_go = 1;
    struct Cas {
        bool en;             // the window's language
        bool modification;   // "Modifier" on a personal entry, else "Personnaliser"
        std::string nom, note;
        std::string nom_en, note_en;  // saved
    };
    // Name and note are judged separately. Typing over the name alone empties nom_en and keeps
    // note_en, typing over the note alone does the reverse, and typing over both empties both. The
    // window's language makes no difference, nor does whether the entry was customized or already
    // personal.
    const Cas cas[] = {
        {true, false, "Mes caches", integre.note, "", integre.note_en},
        {false, false, "Mes caches", integre.note, "", integre.note_en},
        {true, false, integre.nom, "À garder une semaine.", integre.nom_en, ""},
        {false, false, "Mes caches", "À garder une semaine.", "", ""},
        {true, false, integre.nom, integre.note, integre.nom_en, integre.note_en},
        {false, false, integre.nom, integre.note, integre.nom_en, integre.note_en},
        {true, true, "Mes caches", integre.note, "", integre.note_en},
        {false, true, integre.nom, integre.note, integre.nom_en, integre.note_en},
    };
    for (const Cas& c : cas) {
        charger_abc();
        anglais.store(c.en);
        if (c.modification) {
            app.catalogue.perso.push_back(integre);
            // Index 3 is the entry just pushed after A, B and C. Customizing adds its copy at the
            // same place, so both ways are checked at perso[3].
            modifier_coupable(app, 3);
        } else {
            personnaliser_coupable(app, integre);
        }
        // The draft must leave no trace: what counts is the text at the time of the save against
        // the text at opening, so a name typed back to "Caches de Foo" keeps "Foo caches".
        app.coupable_edite.nom = "brouillon";  // typed, then typed back
        app.coupable_edite.nom = c.nom;
        app.coupable_edite.note = c.note;
        ASSERT_TRUE(enregistrer_editeur(app));
        const std::string quoi = c.nom + " | " + c.note + (c.en ? " en" : " fr") + (c.modification ? " modifié" : "");
        const Catalogue fichier = relu();
        ASSERT_EQ(fichier.perso.size(), 4u) << quoi;
        const Coupable& k = fichier.perso[3];
        EXPECT_EQ(k.nom, c.nom) << quoi;
        EXPECT_EQ(k.nom_en, c.nom_en) << quoi;
        EXPECT_EQ(k.note, c.note) << quoi;
        EXPECT_EQ(k.note_en, c.note_en) << quoi;
        // Memory and file must agree, or the dropped English text would still show until the next
        // start.
        EXPECT_EQ(app.catalogue.perso[3], k) << quoi;
        // What every English list shows.
        EXPECT_EQ(nom_affiche(k, true), c.nom_en.empty() ? c.nom : c.nom_en) << quoi;
        // With no English text left, the English lists fall back to what the user typed; an old
        // translation kept by mistake would hide it.
        EXPECT_EQ(note_affichee(k, true), c.note_en.empty() ? c.note : c.note_en) << quoi;
    }
}
