// Stands in for the running instance: takes the instance lock, says
// "verrou", waits the delay given in milliseconds (an instance still
// starting), then listens as the program does once its window exists and
// says "pret". Each later start's request to show the window writes
// "montrer". Ends with 0 after the number of requests given, with 2 when
// the lock is taken, with 3 when the requests have not come within 60 s.
//   sonde_instance REQUETES [DELAI_MS]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "demarrage/instance.hpp"

int main(int argc, char** argv) {
    const int attendues = argc > 1 ? std::atoi(argv[1]) : 1;
    const int delai = argc > 2 ? std::atoi(argv[2]) : 0;
    if (!tolvex::prendre_instance_unique()) return 2;
    std::printf("verrou\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(delai));
    std::atomic<int> recues{0};
    tolvex::ecouter_instances([&] {
        std::printf("montrer\n");
        std::fflush(stdout);
        ++recues;
    });
    std::printf("pret\n");
    std::fflush(stdout);
    for (int i = 0; i < 600 && recues.load() < attendues; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return recues.load() >= attendues ? 0 : 3;
}
