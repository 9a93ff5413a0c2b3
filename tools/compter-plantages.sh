#!/usr/bin/env bash
# Counts crashes on the way out: runs the Windows build under Wine many times
# in capture mode on a fixture drive, closes its window (WM_CLOSE, which in
# capture mode ends the program) while the analysis still walks the drive,
# and counts the runs that did not end with exit code 0.
# Usage: tools/compter-plantages.sh [RUNS] [EXE]
#   RUNS  number of runs (default 300)
#   EXE   the program (default build/windows/src/demarrage/tolvex.exe)
# Environment: DOSSIERS (folders of the fixture drive, default 30000),
# DELAI_MIN/DELAI_MAX (ms between the window's appearance and the close,
# default 300 and 1500), COEURS (CPUs the program may use, default 4),
# TRAVAIL (the work folder with its own Wine prefix, so that two runs can go
# side by side; default build/windows/plantages).
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
runs=${1:-300}
exe=$(realpath "${2:-build/windows/src/demarrage/tolvex.exe}")
dossiers=${DOSSIERS:-30000}
delai_min=${DELAI_MIN:-300}
delai_max=${DELAI_MAX:-1500}
coeurs=${COEURS:-4}
travail=$(realpath -m "${TRAVAIL:-$racine/build/windows/plantages}")
[ -f "$exe" ] || { echo "no $exe: build the Windows version first" >&2; exit 1; }
mkdir -p "$travail"

export WINEPREFIX=$travail/wine WINEDEBUG=-all
xvfb_pid=""
arreter() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
}
trap arreter EXIT
exec 3>"$travail/affichage"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$travail/affichage" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$travail/affichage")"

# The fixture drive W:: many small folders, so the walk outlasts the delay.
lecteur=$travail/lecteur
if [ "$(cat "$lecteur/.dossiers" 2>/dev/null)" != "$dossiers" ]; then
  rm -rf "$lecteur"
  mkdir -p "$lecteur"
  (cd "$lecteur" && for ((i = 0; i < dossiers; i += 100)); do
     mkdir -p $(seq -f "d$i/s%g" 0 99)
     for ((j = 0; j < 100; j += 10)); do : >"d$i/s$j/f"; done
   done)
  echo "$dossiers" >"$lecteur/.dossiers"
fi

mkdir -p "$WINEPREFIX"
wineserver -p
wine cmd /c exit >/dev/null 2>&1
ln -sfn "$lecteur" "$WINEPREFIX/dosdevices/w:"
# The mount manager lists the drives when it starts.
wineserver -k || true
wineserver -w
wineserver -p
wine cmd /c exit >/dev/null 2>&1

fermer=$travail/fermer-fenetre.exe
x86_64-w64-mingw32-gcc-posix -municode -O2 -static -o "$fermer" tools/fermer-fenetre.c -luser32

capture=$travail/capture.png
capture_windows="Z:$(echo "$capture" | tr / '\\')"
journal=$travail/journal.txt
: >"$journal"
plantages=0 apres_capture=0 sans_fenetre=0
for ((n = 1; n <= runs; n++)); do
  rm -f "$capture"
  delai=$((delai_min + RANDOM % (delai_max - delai_min + 1)))
  set +e
  taskset -c "0-$((coeurs - 1))" wine "$exe" --capture "$capture_windows" --lecteur W: --langue en \
    >"$travail/sortie" 2>&1 &
  pid=$!
  wine "$fermer" "$delai" 30000
  ferme=$?
  wait "$pid"
  rc=$?
  set -e
  [ "$ferme" -ne 0 ] && sans_fenetre=$((sans_fenetre + 1))
  [ -f "$capture" ] && apres_capture=$((apres_capture + 1))
  if [ "$rc" -ne 0 ]; then
    plantages=$((plantages + 1))
    { echo "run $n: exit code $rc after ${delai} ms"; cat "$travail/sortie"; } >>"$journal"
  fi
  if ((n % 25 == 0)); then echo "$n runs, $plantages crashes"; fi
done
echo "runs: $runs; crashes (exit code not 0): $plantages"
echo "closed after the analysis had ended (image written): $apres_capture; window never found: $sans_fenetre"
echo "details of each crash: $journal"
