/*
 * Collects the distinct non-ASCII code points of the texts it is given in one static record, until
 * the caller takes the pending list.
 */
#include "ui/caracteres.hpp"

#include <cstdint>

#include "commun/utf.hpp"

namespace tolvex::ui {

namespace {

constexpr char32_t fin_unicode = 0x110000;

struct Releve {
    std::vector<bool> vus = std::vector<bool>(fin_unicode, false);
    std::vector<char32_t> nouveaux;
};

Releve& releve() {
    static Releve r;
    return r;
}

void noter(char32_t c) {
    // Also keeps the index into vus within its fin_unicode entries.
    if (c < 0x80 || c >= fin_unicode) return;
    Releve& r = releve();
    if (r.vus[c]) return;
    r.vus[c] = true;
    r.nouveaux.push_back(c);
}

}  // namespace

void noter_caracteres(std::string_view texte) {
    std::size_t pos = 0;
    while (pos < texte.size() && static_cast<unsigned char>(texte[pos]) < 0x80) ++pos;
    while (pos < texte.size()) noter(decoder_utf8(texte, pos));
}

void noter_caracteres(std::span<const char32_t> codes) {
    for (char32_t c : codes) noter(c);
}

bool caracteres_en_attente() { return !releve().nouveaux.empty(); }

std::vector<char32_t> prendre_caracteres() {
    std::vector<char32_t> pris;
    // The swap empties the pending list but leaves vus set, so a character already taken is not
    // queued again.
    pris.swap(releve().nouveaux);
    return pris;
}

}  // namespace tolvex::ui
