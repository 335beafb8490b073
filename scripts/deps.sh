#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs when they are missing (as root),
# or says what to install (as another user). Sourced by play.sh and test.sh.
set -euo pipefail

# What the game needs to build and run (ncurses-term brings the descriptions
# of more terminals; FreeType reads the VGA font of fonts-pc for the window),
# and what the tests and benchmarks need besides: a terminal emulator library
# for the pseudo-terminal tests, valgrind for the memory runs, clang and its
# runtime for the fuzz targets, clang-format for the style check, an X server
# in memory with xdotool and ImageMagick for the window (weston for it on
# Wayland, nested in that X server, and Mesa's OpenGL that SDL draws with
# there), Chromium and Node for the page and the report, Firefox ESR and
# WebKitGTK (its WebDriver and MiniBrowser) for the page in the other engines,
# emscripten for the page build, lintian and desktop-file-utils for the
# package, and debhelper, dpkg-dev, devscripts (hardening-check) and appstream
# to build and check it the Debian way.
sw_game_packages=(cmake ninja-build g++ pkg-config libncurses-dev libsdl2-dev ncurses-term
                  libfreetype-dev fonts-pc)
sw_test_packages=(libgtest-dev libvterm-dev valgrind clang libclang-rt-14-dev clang-format
                  xvfb xauth xdotool imagemagick chromium firefox-esr webkit2gtk-driver nodejs npm
                  emscripten
                  lintian desktop-file-utils file libreoffice-calc-nogui poppler-utils debhelper dpkg-dev
                  devscripts appstream pulseaudio pulseaudio-utils openbox wmctrl x11-xkb-utils weston
                  libgl1-mesa-dri)

# Prints the packages of the given lists that are not installed.
sw_missing_packages() {
  local p
  for p in "$@"; do
    # A Node from NodeSource brings its own npm, which Debian's npm package conflicts with.
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# Installs what is missing: "game" for playing, "all" for tests and benchmarks too.
sw_install_deps() {
  local missing
  if [ "${1:-all}" = game ]; then
    missing=$(sw_missing_packages "${sw_game_packages[@]}")
  else
    missing=$(sw_missing_packages "${sw_game_packages[@]}" "${sw_test_packages[@]}")
  fi
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are needed and missing:" >&2
    echo "  sudo apt-get install -y $(echo $missing)" >&2
    echo "Install them (or run this script as root) and try again." >&2
    exit 1
  fi
  echo "Installing: $(echo $missing)" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
}
