/*
 * Checks the confirmation dialog shown before a cleanup, from a plan to its texts. Nothing is run
 * or deleted: the cases call only the function that turns the plan into strings and optional
 * parts. They vary the action, exclusions, note and language, and look at which parts appear.
 */
#include <gtest/gtest.h>

#include "ui/vue_menage.hpp"

using namespace tolvex;

namespace {

// The size is fixed at 3 * 2^30 bytes, which the dialog must print as 3,0 Go or 3.0 GB.
PlanMenage plan(Action action, std::vector<std::string> exclus = {}, std::string note = "") {
    PlanMenage p;
    p.nom = "Cache";
    p.chemin = "C:\\absent\\tolvex-cache";
    p.action = std::move(action);
    p.exclus = std::move(exclus);
    p.note = std::move(note);
    p.taille = std::uint64_t{3} << 30;
    return p;
}

}  // namespace

TEST(VueMenage, ExclusSeulementPourSupprimer) {
    const VueDialogueMenage avec = vue_dialogue_menage(plan(Supprimer{}, {"c:\\a\\b", "c:\\a\\c"}), false);
    ASSERT_TRUE(avec.entete_exclus);
    EXPECT_EQ(*avec.entete_exclus, "Exclus, car suivis à part dans le catalogue :");
    EXPECT_EQ(avec.exclus, (std::vector<std::string>{"c:\\a\\b", "c:\\a\\c"}));
    EXPECT_FALSE(vue_dialogue_menage(plan(Supprimer{}), false).entete_exclus);
    // Same kind of exclusion list, but CargoClean drops both the heading and the paths, so the
    // dialog doesn't promise exclusions for that action.
    const VueDialogueMenage cargo = vue_dialogue_menage(plan(CargoClean{}, {"c:\\a\\b"}), true);
    EXPECT_FALSE(cargo.entete_exclus);
    EXPECT_TRUE(cargo.exclus.empty());
}

TEST(VueMenage, AvertissementDesActionsAvancees) {
    // These two carry a command of their own from the catalog, so the user gets a warning first.
    const Action avancees[] = {Programme{"x.exe", {}}, Powershell{"Get-Date"}};
    for (const Action& a : avancees) {
        const auto v = vue_dialogue_menage(plan(a), true);
        ASSERT_TRUE(v.avertissement);
        EXPECT_EQ(*v.avertissement,
                  "Advanced action: it runs the program or script written in the catalog. Check it before running.");
    }
    const Action autres[] = {Aucune{}, Supprimer{}, Corbeille{}, Dism{}, CargoClean{}, CacheLivraison{}};
    for (const Action& a : autres) EXPECT_FALSE(vue_dialogue_menage(plan(a), false).avertissement);
}

TEST(VueMenage, TextesEtNote) {
    const VueDialogueMenage fr = vue_dialogue_menage(plan(Supprimer{}), false);
    EXPECT_EQ(fr.titre, "Confirmer le nettoyage");
    EXPECT_EQ(fr.taille, "3,0\u00A0Go dans");
    // An empty note gives no value at all, so a caller can test it before showing anything.
    EXPECT_FALSE(fr.note);
    EXPECT_FALSE(fr.description.empty());
    EXPECT_EQ(fr.entete, "CE QUI SERA FAIT");
    EXPECT_EQ(fr.lancer, "Lancer le nettoyage");
    const VueDialogueMenage en = vue_dialogue_menage(plan(Dism{}, {}, "une note"), true);
    EXPECT_EQ(en.titre, "Confirm cleanup");
    EXPECT_EQ(en.taille, "3.0\u00A0GB in");
    ASSERT_TRUE(en.note);
    EXPECT_EQ(*en.note, "une note");
    EXPECT_EQ(en.case_point, "Create a Windows restore point first");
    EXPECT_EQ(en.annuler, "Cancel");
}
