/*
 * Puts the fixtures in the system's temporary folder and reads the thread's stack size from its
 * pthread attributes, or 0 on failure.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include "fixture.hpp"

namespace tolvex::essai {

fs::path base_fixtures() { return fs::temp_directory_path(); }

std::size_t pile_du_fil() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    std::size_t taille = 0;
    pthread_attr_getstacksize(&attr, &taille);
    pthread_attr_destroy(&attr);
    return taille;
}

}  // namespace tolvex::essai
