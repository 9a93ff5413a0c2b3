#pragma once
// A text filled in from the French or the English pattern, chosen at run
// time (fmt checks constant patterns only).
#include <string>

#include <fmt/format.h>

namespace tolvex {

template <class... A>
std::string traduire(bool en_anglais, const char* anglais, const char* francais, const A&... arguments) {
    return fmt::vformat(en_anglais ? anglais : francais, fmt::make_format_args(arguments...));
}

}  // namespace tolvex
