#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
# clang with its sanitizer runtimes builds the sanitizer build; lld links.
# dbus-x11 (dbus-launch, as on a desktop) lets the test that the program
# starts no session bus where none runs catch one started; libxcb1-dev gives
# the screenshot tests the window manager's close box. locales has the
# sources from which the tests build a decimal-comma locale (localedef).
# python3 runs the header check; procps (pgrep) lets the test command end
# the stages it runs in the background with it.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libzip-dev libgtest-dev libgmock-dev libbenchmark-dev clang
          libclang-rt-dev lld xvfb xauth x11-utils openbox libsdl2-mixer-dev timgm6mb-soundfont
          dbus-x11 libxcb1-dev locales python3 procps)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
