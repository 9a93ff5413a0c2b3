#pragma once
// What the entry needs of the platform: its arguments as UTF-8 texts and
// the single-instance lock.
#include <functional>
#include <string>
#include <vector>

namespace tolvex {

// The arguments after the program path (on Windows from the UTF-16
// command line, not the ANSI argv).
std::vector<std::string> arguments_processus(int argc, char** argv);

// True when this process is the only instance; the lock is then held until
// the process ends. A lock that cannot be made counts as another instance.
// Windows: the mutex Local\Tolvex-instance. Elsewhere: an exclusive flock on
// tolvex-instance.lock in $XDG_RUNTIME_DIR, or in the data folder.
bool prendre_instance_unique();

// For the instance that holds the lock: from now on, each later start's
// request to show the window calls montrer, on a thread of its own.
// Elsewhere than on Windows a later start asks through a local socket
// beside the lock (ramener_instance); on Windows it finds the window
// itself, and this does nothing.
void ecouter_instances(std::function<void()> montrer);

}  // namespace tolvex
