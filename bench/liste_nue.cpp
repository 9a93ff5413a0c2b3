// liste_nue [-j THREADS] FOLDER: the reference floor of the walker. Threads
// take folders from one shared queue, list them (openat, readdir) and stat
// every entry (fstatat relative to the folder); nothing is kept but three
// sums. Prints: files folders bytes unreadable seconds, like bench_scan.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Work shared by the threads. verrou guards both dossiers and en_cours, and the walk is over only
// when the queue is empty and en_cours is 0, since a folder still being listed may add more.
struct File {
    std::mutex verrou;
    std::condition_variable signal;
    std::deque<std::string> dossiers;
    unsigned en_cours = 0;  // folders taken but not finished
};

std::atomic<unsigned long long> fichiers{0}, dossiers{0}, octets{0}, illisibles{0};

void travailler(File& f) {
    unsigned long long mes_fichiers = 0, mes_dossiers = 0, mes_octets = 0, mes_illisibles = 0;
    std::vector<std::string> trouves;
    for (;;) {
        std::string chemin;
        {
            std::unique_lock v(f.verrou);
            // With one folder queued and four threads, one takes it (en_cours 1) and three sleep
            // here until it queues subfolders or finishes as the last.
            f.signal.wait(v, [&] { return !f.dossiers.empty() || f.en_cours == 0; });
            if (f.dossiers.empty()) break;
            chemin = std::move(f.dossiers.front());
            f.dossiers.pop_front();
            // Counted under the same lock as the pop, or another thread could see an empty queue
            // with en_cours at 0 and leave early.
            ++f.en_cours;
        }
        trouves.clear();
        const int fd = ::openat(AT_FDCWD, chemin.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!d) {
            // After a successful fdopendir the descriptor belongs to d and closedir releases it;
            // only a failed fdopendir leaves it to close here.
            if (fd >= 0) ::close(fd);
            ++mes_illisibles;
        } else {
            while (const dirent* e = ::readdir(d)) {
                const char* n = e->d_name;
                if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
                struct stat st;
                // Links are not followed, so a link to a folder counts as a file and cannot make
                // the walk loop.
                if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                if (S_ISDIR(st.st_mode)) {
                    ++mes_dossiers;
                    trouves.push_back(chemin + '/' + n);
                } else {
                    ++mes_fichiers;
                    mes_octets += static_cast<unsigned long long>(st.st_size);
                }
            }
            ::closedir(d);
        }
        std::lock_guard v(f.verrou);
        // Subfolders are queued before en_cours drops, in one hold of the lock, so no waiter sees
        // a false end.
        for (auto& t : trouves) f.dossiers.push_back(std::move(t));
        --f.en_cours;
        f.signal.notify_all();
    }
    // Local sums reach the atomics once per thread, which keeps the loop free of contention.
    fichiers += mes_fichiers;
    dossiers += mes_dossiers;
    octets += mes_octets;
    illisibles += mes_illisibles;
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    unsigned n = std::thread::hardware_concurrency();
    if (i + 1 < argc && std::strcmp(argv[i], "-j") == 0) {
        n = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        i += 2;
    }
    // n is 0 when -j gets no number or hardware_concurrency cannot tell.
    if (i + 1 != argc || n == 0) {
        std::fprintf(stderr, "usage: liste_nue [-j THREADS] FOLDER\n");
        return 2;
    }
    const auto debut = std::chrono::steady_clock::now();
    File f;
    // Queued before any thread starts, or they would all find the end condition true and return.
    f.dossiers.push_back(argv[i]);
    std::vector<std::thread> fils;
    for (unsigned k = 0; k < n; ++k) fils.emplace_back(travailler, std::ref(f));
    for (auto& t : fils) t.join();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    std::printf("%llu %llu %llu %llu %.3f\n", fichiers.load(), dossiers.load(), octets.load(), illisibles.load(), s);
    return 0;
}
