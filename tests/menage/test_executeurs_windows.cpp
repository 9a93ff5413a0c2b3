// The runner with cmd.exe, and batch files found through PATHEXT.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "commun/environnement.hpp"
#include "commun/outils_windows.hpp"
#include "menage/executeurs.hpp"
#include "menage/programmes_windows.hpp"
#include "outils.hpp"

namespace tolvex::essai_menage {
namespace {

ResultatExecution cmd(const std::string& ligne) { return executer_programme("cmd.exe", {"/d", "/c", ligne}); }

TEST(ExecuteursWindows, AvecCmd) {
    EXPECT_EQ(cmd("for /l %i in (1,1,10) do @echo ligne %i"),
              (ResultatExecution{true, "ligne 5\nligne 6\nligne 7\nligne 8\nligne 9\nligne 10"}));
    EXPECT_EQ(cmd("(for /l %i in (1,1,10) do @echo ligne %i) & echo e1 1>&2 & echo e2 1>&2"),
              (ResultatExecution{true, "ligne 7\nligne 8\nligne 9\nligne 10\ne1  \ne2"}));
    // cmd.exe ends its lines with CR LF.
    EXPECT_EQ(cmd("echo a& echo.& echo b"), (ResultatExecution{true, "a\nb"}));
    EXPECT_EQ(cmd("exit 1"), (ResultatExecution{false, ""}));
}

// Console programs write in the OEM code page; under Wine it is 437 or 850,
// which agree on the letters below.
TEST(ExecuteursWindows, SortieDesProgrammesConsoleDansLaPageOem) {
    ASSERT_TRUE(GetOEMCP() == 437 || GetOEMCP() == 850) << GetOEMCP();
    // "Accès refusé." in CP850 bytes.
    const std::string acces = "416363" "8a" "7320726566757382" "2e0d0a";
    EXPECT_EQ(executer_programme(chemin_sonde(), {"octets", acces}), (ResultatExecution{true, "Accès refusé."}));
    // Each stream on its own: UTF-8 stays UTF-8.
    const std::string utf8 = "c3a974c3a920e697a5e69cac";  // "été 日本"
    EXPECT_EQ(executer_programme(chemin_sonde(), {"octets", utf8, acces}),
              (ResultatExecution{true, "été 日本\nAccès refusé."}));
}

// The current folder set for one test, then put back.
class DossierCourant {
public:
    explicit DossierCourant(const fs::path& p) : avant_(fs::current_path()) { fs::current_path(p); }
    ~DossierCourant() { fs::current_path(avant_); }

private:
    fs::path avant_;
};

TEST(ExecuteursWindows, OutilsDuSystemeQuoiQueContiennentPathEtLeDossierCourant) {
    // Copies of the probe under the tools' names first on PATH and in the
    // current folder, as a user could put them: none is taken.
    Doublures d;
    for (const char* o : {"cmd.exe", "powershell.exe", "dism.exe", "schtasks.exe", "hostname.exe"}) d.ajouter(o);
    DossierCourant courant(d.dossier());
    const std::wstring systeme = dossier_systeme();
    ASSERT_FALSE(systeme.empty());
    struct Cas {
        const char* nom;
        std::wstring chemin;
    } const cas[] = {
        {"cmd.exe", systeme + L"\\cmd.exe"},
        {"CMD", systeme + L"\\cmd.exe"},
        {"powershell.exe", systeme + L"\\WindowsPowerShell\\v1.0\\powershell.exe"},
        {"PowerShell", systeme + L"\\WindowsPowerShell\\v1.0\\powershell.exe"},
        {"dism.exe", systeme + L"\\dism.exe"},
        {"DISM.EXE", systeme + L"\\dism.exe"},
        {"schtasks.exe", systeme + L"\\schtasks.exe"},
        {"Schtasks", systeme + L"\\schtasks.exe"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(outil_systeme(c.nom).value_or(L"<none>"), c.chemin) << c.nom;
        // Found when the system has it, and then only there.
        const auto trouve = trouver_programme(c.nom);
        if (fs::exists(c.chemin))
            EXPECT_EQ(trouve.value_or(L"<none>"), c.chemin) << c.nom;
        else
            EXPECT_FALSE(trouve.has_value()) << c.nom;
    }
    EXPECT_FALSE(outil_systeme("cmd2.exe").has_value());
    EXPECT_FALSE(outil_systeme("powershell.exe.exe").has_value());
    // Whatever PATH holds, even nothing.
    {
        test::VariableTemp vide("PATH", "");
        EXPECT_EQ(trouver_programme("cmd.exe").value_or(L"<none>"), systeme + L"\\cmd.exe");
    }
    // The real cmd.exe ran, not the probe, which would list its arguments.
    EXPECT_EQ(executer_programme("cmd.exe", {"/d", "/c", "echo ok"}), (ResultatExecution{true, "ok"}));
    // Another program of the system folder is taken there before PATH.
    if (fs::exists(systeme + L"\\hostname.exe")) {
        EXPECT_EQ(trouver_programme("hostname.exe").value_or(L"<none>"), systeme + L"\\hostname.exe");
    }
    // What only PATH holds is still found there.
    d.ajouter("outil-tolvex-seul.exe");
    EXPECT_EQ(trouver_programme("outil-tolvex-seul.exe").value_or(L"<none>"),
              (d.dossier() / L"outil-tolvex-seul.exe").wstring());
}

class FichierCommandes : public ::testing::Test {
protected:
    void SetUp() override {
        // Echoes its two arguments as cmd.exe hands them over, quotes kept
        // (with %~1 the batch file itself would run what they hold).
        std::ofstream(dossier_.natif("outil-tolvex.cmd"), std::ios::binary)
            << "@echo off\r\necho 1=[%1]\r\necho 2=[%2]\r\n";
        std::ofstream(dossier_.natif("temoin.txt"), std::ios::binary) << "x";
        chemin_.emplace("PATH", chemin_natif_u8(dossier_) + ";" + lire_variable("PATH").value_or(""));
    }
    static std::string chemin_natif_u8(const Arbre& a) {
        const auto u = a.racine().u8string();
        return std::string(u.begin(), u.end());
    }
    Arbre dossier_;
    std::optional<test::VariableTemp> chemin_;
};

TEST_F(FichierCommandes, TrouveParPathextEtArgumentsSansEffet) {
    const std::string temoin = chemin_natif_u8(dossier_) + "\\temoin.txt";
    EXPECT_EQ(executer_programme("outil-tolvex", {"a b", "c&del " + temoin}),
              (ResultatExecution{true, "1=[\"a b\"]\n2=[\"c&del " + temoin + "\"]"}));
    EXPECT_TRUE(fs::exists(dossier_.natif("temoin.txt")));
    EXPECT_EQ(executer_programme("outil-tolvex.cmd", {"x^y", "(z)|<w>"}),
              (ResultatExecution{true, "1=[\"x^y\"]\n2=[\"(z)|<w>\"]"}));
}

TEST_F(FichierCommandes, SeulesLesExtensionsQuiSeLancentComptent) {
    std::ofstream(dossier_.natif("outil-tolvex.vbs"), std::ios::binary) << "WScript.Echo 1\r\n";
    test::VariableTemp pathext("PATHEXT", ".VBS;.CMD");
    EXPECT_EQ(executer_programme("outil-tolvex", {"x"}), (ResultatExecution{true, "1=[\"x\"]\n2=[]"}));
}

TEST_F(FichierCommandes, ArgumentsQueCmdInterpreteraitRefuses) {
    for (const std::string arg : {"%PATH%", "a\"b", "a\"&del x&\"", "ligne\r\nsuite", "a\nb"}) {
        const auto r = executer_programme("outil-tolvex", {"ok", arg});
        EXPECT_FALSE(r.succes) << arg;
        EXPECT_EQ(r.texte.rfind("outil-tolvex : ", 0), 0u) << r.texte;
    }
    EXPECT_TRUE(fs::exists(dossier_.natif("temoin.txt")));
}

}  // namespace
}  // namespace tolvex::essai_menage
