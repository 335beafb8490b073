#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing (as root),
# or says what to install (as another user). Sourced by play.sh and test.sh.
set -euo pipefail

sw_packages=(cmake ninja-build g++ pkg-config libncurses-dev libsdl2-dev libgtest-dev
             libvterm-dev tmux ncurses-term clang libclang-rt-14-dev)

sw_missing_packages() {
  local p
  for p in "${sw_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

sw_install_deps() {
  local missing
  missing=$(sw_missing_packages)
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
