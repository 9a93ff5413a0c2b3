// Wine keeps its tasks in the test prefix; Windows keeps the user's.
#include <windows.h>

#include "aide/wine.hpp"
#include "systeme_test.hpp"

namespace tolvex::test {

bool tache_de_la_machine_en_jeu() { return !sous_wine(); }

bool locale_decide_de_la_langue() { return false; }

}  // namespace tolvex::test
