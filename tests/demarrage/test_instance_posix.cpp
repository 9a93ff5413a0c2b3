// Two starts in two processes: the probe holds the instance lock and
// listens as the running program does; the later start is the program
// itself, which asks it to show its window and ends with exit code 0.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "aide/dossier_temp.hpp"

extern char** environ;

using tolvex::test::DossierTemp;
using tolvex::test::VariableTemp;

namespace {

// A child whose standard output is read line by line.
class Processus {
public:
    explicit Processus(std::vector<std::string> arguments) {
        int tube[2];
        if (::pipe2(tube, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(tube[1]);
        sortie_ = tube[0];
    }
    ~Processus() {
        if (pid_ > 0 && !code_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (sortie_ >= 0) ::close(sortie_);
    }
    bool lance() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line of its output; none after 10 s or at its end.
    std::optional<std::string> ligne() {
        for (;;) {
            if (const auto fin = tampon_.find('\n'); fin != std::string::npos) {
                std::string l = tampon_.substr(0, fin);
                tampon_.erase(0, fin + 1);
                return l;
            }
            pollfd p{sortie_, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) return std::nullopt;
            char t[256];
            const ssize_t n = ::read(sortie_, t, sizeof t);
            if (n <= 0) return std::nullopt;
            tampon_.append(t, static_cast<std::size_t>(n));
        }
    }
    // Its exit code; none when it has not ended within 20 s (it is then killed).
    std::optional<int> fin() {
        for (int i = 0; i < 2000 && !code_; ++i) {
            int statut = 0;
            if (::waitpid(pid_, &statut, WNOHANG) == pid_)
                code_ = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return code_;
    }

private:
    pid_t pid_ = -1;
    int sortie_ = -1;
    std::string tampon_;
    std::optional<int> code_;
};

// Whether the top-level window of process pid titled Tolvex is shown;
// none while it has no such window. Other tests' windows may share the
// display.
std::optional<bool> fenetre_tolvex_montree(Display* d, pid_t pid) {
    const Atom atome_pid = XInternAtom(d, "_NET_WM_PID", False);
    Window racine = 0, parent = 0, *enfants = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &n)) return std::nullopt;
    std::optional<bool> montree;
    for (unsigned int i = 0; i < n; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long nombre = 0, reste = 0;
        unsigned char* valeur = nullptr;
        bool sienne = false;
        if (XGetWindowProperty(d, enfants[i], atome_pid, 0, 1, False, XA_CARDINAL, &type, &format, &nombre, &reste,
                               &valeur) == Success &&
            valeur) {
            const auto lu = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(valeur));
            sienne = format == 32 && nombre == 1 && lu == pid;
            XFree(valeur);
        }
        char* nom = nullptr;
        if (sienne && XFetchName(d, enfants[i], &nom) && nom) {
            if (std::string(nom) == "Tolvex") {
                XWindowAttributes a{};
                if (XGetWindowAttributes(d, enfants[i], &a))
                    montree = montree.value_or(false) || a.map_state == IsViewable;
            }
            XFree(nom);
        }
    }
    if (enfants) XFree(enfants);
    return montree;
}

class Instance : public ::testing::Test {
protected:
    DossierTemp run, donnees;
    VariableTemp xdg{"XDG_RUNTIME_DIR", run.texte()};
    VariableTemp appdata{"APPDATA", donnees.texte()};
    // A later start that wrongly took the lock fails to open its window
    // instead of waiting on it.
    VariableTemp affichage{"DISPLAY", std::nullopt};
    VariableTemp wayland{"WAYLAND_DISPLAY", std::nullopt};

    static Processus premier(int requetes, int delai_ms = 0) {
        return Processus({TOLVEX_SONDE_INSTANCE, std::to_string(requetes), std::to_string(delai_ms)});
    }
    static std::optional<int> second_demarrage() {
        Processus p({TOLVEX_EXE, "--sans-admin"});
        return p.fin();
    }
};

}  // namespace

TEST_F(Instance, LeSecondDemarrageMontreLaFenetreDuPremierEtFinitAvecZero) {
    Processus p = premier(2);
    ASSERT_TRUE(p.lance());
    ASSERT_EQ(p.ligne(), "verrou");
    ASSERT_EQ(p.ligne(), "pret");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(second_demarrage(), 0) << i;
        EXPECT_EQ(p.ligne(), "montrer") << i;
    }
    EXPECT_EQ(p.fin(), 0);
}

TEST_F(Instance, UnPremierEncoreAuDemarrageEstAttenduUnMoment) {
    Processus p = premier(1, 500);
    ASSERT_TRUE(p.lance());
    ASSERT_EQ(p.ligne(), "verrou");
    EXPECT_EQ(second_demarrage(), 0);
    EXPECT_EQ(p.ligne(), "pret");
    EXPECT_EQ(p.ligne(), "montrer");
    EXPECT_EQ(p.fin(), 0);
}

TEST_F(Instance, UnePriseLaisseeParUneInstanceFinieEstRemplacee) {
    std::ofstream(run.natif() / "tolvex-instance.sock") << "reste";
    Processus p = premier(1);
    ASSERT_EQ(p.ligne(), "verrou");
    ASSERT_EQ(p.ligne(), "pret");
    EXPECT_EQ(second_demarrage(), 0);
    EXPECT_EQ(p.ligne(), "montrer");
    EXPECT_EQ(p.fin(), 0);
}

TEST_F(Instance, SansPersonneALEcouteLeSecondFinitQuandMeme) {
    // The lock is held by a process that never listens.
    const int verrou = ::open((run.natif() / "tolvex-instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(verrou, 0);
    ASSERT_EQ(::flock(verrou, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(second_demarrage(), 0);
    ::close(verrou);
}

// The program itself both times: started hidden, as at logon, its window is
// shown by the second start.
TEST(InstanceFenetre, LeSecondDemarrageMontreLaFenetreCachee) {
    const char* ecran = std::getenv("DISPLAY");
    if (!ecran || !*ecran) GTEST_SKIP() << "no display";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    DossierTemp run, donnees, lecteur;
    VariableTemp xdg{"XDG_RUNTIME_DIR", run.texte()};
    VariableTemp appdata{"APPDATA", donnees.texte()};
    VariableTemp table{"TOLVEX_LECTEURS", "C:=" + lecteur.texte()};
    Processus premier({TOLVEX_EXE, "--demarrage", "--sans-admin"});
    ASSERT_TRUE(premier.lance());
    auto attendre = [&](bool montree) {
        for (int i = 0; i < 1000; ++i) {
            if (fenetre_tolvex_montree(d, premier.pid()) == montree) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    ASSERT_TRUE(attendre(false)) << "the hidden window never appeared";
    Processus second({TOLVEX_EXE, "--sans-admin"});
    EXPECT_EQ(second.fin(), 0);
    EXPECT_TRUE(attendre(true));
    XCloseDisplay(d);
}
