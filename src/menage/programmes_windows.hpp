#pragma once
// Windows only: how the process runner finds the file a program name
// stands for.
#include <optional>
#include <string>
#include <string_view>

namespace tolvex {

// cmd, powershell, dism and schtasks (with or without .exe): always the
// system folder's own (WindowsPowerShell\v1.0 under it for PowerShell),
// whatever PATH or the current folder hold, since a user may write into
// those; nothing for any other name.
std::optional<std::wstring> outil_systeme(std::string_view programme);

// The file a program name stands for. A name with a folder is taken as it
// is, or with one of the PATHEXT extensions; the system's tools as above;
// any other bare name is looked for in the system folder, the Windows
// folder, then the PATH folders, each with those extensions (npm gives
// npm.cmd), the name as written first when it has an extension. A name
// found nowhere is a start error, as CreateProcessW's own search would run
// a batch file without the care it needs, and look in the current folder.
std::optional<std::wstring> trouver_programme(std::string_view programme);

}  // namespace tolvex
