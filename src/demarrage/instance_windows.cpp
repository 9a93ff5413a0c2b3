/*
 * Builds the argument list from the process's own UTF-16 command line and tells a first start from
 * a later one by a named mutex.
 */
#include "demarrage/instance.hpp"

#include <windows.h>
#include <shellapi.h>

#include "commun/utf.hpp"

namespace tolvex {

std::vector<std::string> arguments_processus(int, char**) {
    std::vector<std::string> arguments;
    int nombre = 0;
    LPWSTR* liste = CommandLineToArgvW(GetCommandLineW(), &nombre);
    if (!liste) return arguments;
    for (int i = 1; i < nombre; ++i) {
        const auto* debut = reinterpret_cast<const char16_t*>(liste[i]);
        arguments.push_back(utf16_vers_utf8(std::u16string_view(debut)));
    }
    // One block holds the array and its strings.
    LocalFree(liste);
    return arguments;
}

bool prendre_instance_unique() {
    // Never closed: the mutex lives as long as the process.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\Tolvex-instance");
    // CreateMutexW also succeeds on an existing mutex, so only the last error tells a first start.
    return mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

void ecouter_instances(std::function<void()>) {}

}  // namespace tolvex
