#!/usr/bin/env bash
# Installs what is missing, builds the Linux and the Windows versions and
# runs every test of both: Linux natively, Windows under Wine.
# TOLVEX_COEURS caps the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
coeurs=${TOLVEX_COEURS:-$(nproc)}

tools/installer.sh tout

# A display for the window tests, natively and under Wine.
xvfb_pid=""
arreter() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
}
trap arreter EXIT
exec 3>/tmp/tolvex-xvfb-display.$$
# -noreset: the server would otherwise restart, refusing connections for a moment,
# each time the last test window closes.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s /tmp/tolvex-xvfb-display.$$ ] && break; sleep 0.1; done
export DISPLAY=":$(cat /tmp/tolvex-xvfb-display.$$)"
rm -f /tmp/tolvex-xvfb-display.$$

echo "== Linux build"
tools/dependances-linux.sh build/linux
cmake --preset linux >/dev/null
cmake --build build/linux -j "$coeurs"

# The secret store needs a session bus with an unlocked keyring.
en_session() {
  local maison
  maison=$(mktemp -d)
  mkdir -m700 "$maison/run"
  HOME=$maison XDG_RUNTIME_DIR=$maison/run XDG_DATA_HOME=$maison/data \
    dbus-run-session -- bash -c 'printf %s ci-pass | gnome-keyring-daemon --unlock --components=secrets >/dev/null; "$@"' _ "$@"
}

echo "== Linux tests"
en_session ctest --test-dir "$racine/build/linux" -j "$coeurs" --output-on-failure

# The threaded tests again under ThreadSanitizer: one test program name a
# line in tools/tests-tsan.txt, with an optional GoogleTest filter after it.
if [ -s tools/tests-tsan.txt ]; then
  echo "== ThreadSanitizer tests"
  # Debian's oneTBB is not instrumented: every task hand-off would look like a race.
  tools/tbb-tsan.sh build/linux-tsan
  cmake --preset linux-tsan -DTBB_DIR="$racine/build/linux-tsan/deps/tbb-tsan/lib/cmake/TBB" >/dev/null
  while read -r nom filtre; do
    [ -z "$nom" ] || [ "${nom#\#}" != "$nom" ] && continue
    cmake --build build/linux-tsan -j "$coeurs" --target "test_$nom"
    exe=$(find build/linux-tsan/tests -name "test_$nom" -type f -perm -u+x | head -1)
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$exe" --gtest_brief=1 ${filtre:+--gtest_filter="$filtre"}
  done < tools/tests-tsan.txt
fi

# The same tree through clang, built but not run, so that it stays
# standard C++ for other compilers than GCC.
echo "== Linux build with clang"
cmake --preset linux-clang >/dev/null
cmake --build build/linux-clang -j "$coeurs"

echo "== Windows build"
tools/dependances-windows.sh build/windows
cmake --preset windows >/dev/null
cmake --build build/windows -j "$coeurs"

echo "== Windows tests (Wine)"
export WINEPREFIX=$racine/build/windows/wine WINEDEBUG=-all
wineserver -p
wine cmd /c exit >/dev/null 2>&1
tools/lecteurs-wine.sh "$WINEPREFIX" "$racine/build/windows/lecteurs-test"
# The prefix's mount manager lists the drives when it starts: start it again
# so that GetLogicalDrives sees the fixture drives.
wineserver -k || true
wineserver -w
wineserver -p
wine cmd /c exit >/dev/null 2>&1
# Wine has been seen ending a test program in 0.01 s, silently, before its
# main. A failed test that printed nothing never ran: those, and only when no
# other test failed, run once more with Wine's error messages on. A test that
# printed anything and failed is a failure.
if ! ctest --test-dir build/windows -j "$coeurs" --output-on-failure; then
  journal=build/windows/Testing/Temporary/LastTest.log
  echoues=$(cut -d: -f2 build/windows/Testing/Temporary/LastTestsFailed.log | sort)
  muets=$(awk '/^[0-9]+\/[0-9]+ Test: /{nom=$3} /^Output:$/{sortie=NR}
               NR==sortie+2 && /^<end of output>$/{print nom}' "$journal" | sort)
  [ -n "$echoues" ] && [ "$echoues" = "$muets" ] || exit 1
  echo "== Wine started nothing for: $(echo $muets); once more"
  WINEDEBUG=-all,err+all ctest --test-dir build/windows --output-on-failure \
    -R "^($(echo $muets | tr ' ' '|'))\$" || exit 1
fi
