#!/usr/bin/env bash
# Installs what is missing, builds the Linux version and runs Tolvex.
# With a display the window opens on the drive table of TOLVEX_LECTEURS
# (default C:=/). Without one (a fresh headless machine) the window runs
# under Xvfb in capture mode and the script says where the six images are.
# Arguments are passed to the program (such as --langue en).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/installer.sh linux
tools/dependances-linux.sh build/linux
cmake --preset linux >/dev/null
cmake --build build/linux -j "$(nproc)"
exe=$PWD/build/linux/src/demarrage/tolvex

if [ -n "${DISPLAY:-}" ]; then
  # Closing the window hides it in the notification area; Ctrl+C here ends it.
  exec "$exe" "$@"
fi

captures=$PWD/build/captures
fichier_affichage=$(mktemp)
xvfb_pid=""
arreter() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; rm -f "$fichier_affichage"; }
trap arreter EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fichier_affichage" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$fichier_affichage" ] && break; sleep 0.1; done
[ -s "$fichier_affichage" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$fichier_affichage")"

rm -rf "$captures"
echo "No display: analysing the drives under Xvfb and saving one image per tab..."
"$exe" --capture "$captures" "$@"
echo "The six images of the window are in $captures:"
ls -1 "$captures"
