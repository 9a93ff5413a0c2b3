// The logon task is an autostart entry under XDG_CONFIG_HOME, which the
// tests point at a folder of their own.
#include "systeme_test.hpp"

namespace tolvex::test {

bool tache_de_la_machine_en_jeu() { return false; }
bool locale_decide_de_la_langue() { return true; }

}  // namespace tolvex::test
