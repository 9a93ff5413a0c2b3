#pragma once
// POSIX stand-in of the logon task: an XDG autostart entry.
#include <string>
#include <string_view>

namespace tolvex {

// $XDG_CONFIG_HOME/autostart/tolvex.desktop, or ~/.config/autostart/...
std::string fichier_autostart();
// The entry's text, whose Exec runs the executable (a native path) with
// --demarrage.
std::string entree_autostart(std::string_view executable);

}  // namespace tolvex
