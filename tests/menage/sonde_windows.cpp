#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>

#include "commun/utf.hpp"
#include "sonde.hpp"

// The C runtime's own parse of the command line, in UTF-16, written out as
// UTF-8 bytes untouched by text mode.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> a;
    for (int i = 1; i < argc; ++i)
        a.push_back(tolvex::utf16_vers_utf8(
            std::u16string_view(reinterpret_cast<const char16_t*>(argv[i]), std::wcslen(argv[i]))));
    return sonde(a);
}
