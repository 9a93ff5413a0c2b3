#!/bin/sh
# Time from the launch of the Linux program to its first frame drawn, in
# capture mode under the display of DISPLAY, on the data folder that
# bench_fenetre --preparer wrote.
#   bench/premiere_trame.sh BUILD DATA_FOLDER [RUNS]
set -eu
build=$1 donnees=$2 fois=${3:-5}
crochet=$(mktemp -d)/premiere_trame.so
cc -shared -fPIC -O2 -o "$crochet" "$(dirname "$0")/premiere_trame.c" -ldl
racine=$(mktemp -d)  # the drive: an empty folder, walked in no time
i=0
while [ "$i" -lt "$fois" ]; do
  debut=$(date +%s%N)
  fin=$(APPDATA=$donnees TOLVEX_LECTEURS="C:=$racine" LD_PRELOAD=$crochet \
        "$build/src/demarrage/tolvex" --capture "$racine/capture.png" 2>&1 >/dev/null |
        sed -n 's/^premiere-trame //p')
  echo "$(( (fin - debut) / 1000000 )) ms"
  i=$((i + 1))
done
