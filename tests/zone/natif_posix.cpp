// The stand-in keeps the icon in memory only.
#include "aide_zone.hpp"

namespace tolvex::test {

bool icone_presente(PoigneeFenetre) { return etat_icone_zone().presente; }

}  // namespace tolvex::test
