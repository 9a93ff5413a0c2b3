#!/usr/bin/env bash
# Installs what is missing, builds the Linux version and runs Tolvex.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/installer.sh linux
cmake --preset linux >/dev/null
cmake --build build/linux -j "$(nproc)"
exe=build/linux/src/demarrage/tolvex
if [ ! -x "$exe" ]; then
  echo "Tolvex has no window yet: this build holds the data, scanning and system layers and their tests only." >&2
  echo "Run tools/tester.sh to build both versions and run every test." >&2
  exit 1
fi
exec "$exe" "$@"
