#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tolvex
# need, when some are missing. Usage: tools/installer.sh [linux|windows|tout]
set -euo pipefail

quoi=${1:-tout}

communs=(cmake ninja-build g++ pkg-config python3 unicode-data dpkg-dev
  nlohmann-json3-dev libfmt-dev libstb-dev libtbb-dev
  libgtest-dev libgmock-dev googletest libfreetype-dev libfontconfig-dev patch
  libglfw3-dev libgl-dev libx11-dev libcurl4-openssl-dev libsecret-1-dev
  fonts-dejavu-core xvfb xauth dbus dbus-x11 gnome-keyring)
windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev wine wine64)
bancs=(hyperfine gdu ncdu time)
# The tests also compile the tree with clang.
essais=(clang)

paquets=("${communs[@]}")
case "$quoi" in
  linux) ;;
  windows) paquets+=("${windows[@]}") ;;
  tout) paquets+=("${windows[@]}" "${essais[@]}") ;;
  bancs) paquets+=("${bancs[@]}") ;;
  *) echo "usage: $0 [linux|windows|tout|bancs]" >&2; exit 2 ;;
esac

manquants=()
for p in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done

if ((${#manquants[@]})); then
  echo "Installing: ${manquants[*]}"
  sudo_=""
  [ "$(id -u)" -ne 0 ] && sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
fi
