#pragma once
// Plain text helpers shared by the alert command, the culprit paths and the
// screen masking.
#include <string>
#include <string_view>

namespace tolvex {

// Every occurrence of motif, left to right and without overlap, becomes par;
// the text put in is not searched again. An empty motif changes nothing.
void remplacer_tout(std::string& texte, std::string_view motif, std::string_view par);

}  // namespace tolvex
