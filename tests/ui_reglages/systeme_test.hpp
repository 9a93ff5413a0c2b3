#pragma once
// What only the platform can tell the Settings tab's tests.

namespace tolvex::test {

// Changing the logon task here would change the machine's own (Windows
// outside Wine).
bool tache_de_la_machine_en_jeu();
// The user-interface language follows LC_ALL and its kin (the stand-in).
bool locale_decide_de_la_langue();

}  // namespace tolvex::test
