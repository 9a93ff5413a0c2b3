#!/usr/bin/env bash
# Maps the fixture drives T: and U: of the Windows tests onto two folders,
# in an initialised Wine prefix (Wine follows the links of its dosdevices
# folder, not DefineDosDevice). Usage: tools/lecteurs-wine.sh PREFIX DIR
set -euo pipefail
prefixe=$1
dossier=$(realpath -m "$2")
[ -d "$prefixe/dosdevices" ] || { echo "$prefixe is not an initialised Wine prefix" >&2; exit 1; }
for l in t u; do
  mkdir -p "$dossier/$l"
  ln -sfn "$dossier/$l" "$prefixe/dosdevices/$l:"
done
