#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The version is the project's own, written once in CMakeLists.txt: the
# newest entry of debian/changelog must package that version, whatever Debian
# or a derivative adds around it (an epoch, a revision, a rebuild or backport
# suffix, a repack mark, a pre-release mark); and a tree without debian/
# configures, with the version in its man page.
#   version_test.sh <source dir> <the version CMake gives>
set -euo pipefail
source=$(realpath "$1") cmake_version=$2
failures=0

# The upstream part of a Debian version: without the epoch ("1:"), the
# Debian revision (from the last "-"), a repack mark (+dfsg, +ds, +repack,
# with or without a number) or a pre-release mark ("~rc1": CMake's version
# is the release it leads to).
upstream_part() {
  local v=$1
  [[ $v == *:* ]] && v=${v#*:}
  [[ $v == *-* ]] && v=${v%-*}
  v=$(sed -E 's/[+~](dfsg|ds|repack)[0-9.]*$//; s/~.*$//' <<<"$v")
  echo "$v"
}

# The version of a changelog's newest entry, as dpkg reads it (its first
# line's parentheses where dpkg-dev is missing).
changelog_version() {
  if command -v dpkg-parsechangelog >/dev/null; then
    dpkg-parsechangelog -l "$1" -S Version
  else
    sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$1"
  fi
}

# Whether the changelog file $1 packages the CMake version $2.
agrees() { [ "$(upstream_part "$(changelog_version "$1")")" = "$2" ]; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# what ; the newest entry's version ; CMake's version ; agree (yes/no)
while IFS=';' read -r what debian upstream want; do
  [ -z "$what" ] && continue
  cat >"$work/changelog" <<ENTRY
shirewise ($debian) unstable; urgency=medium

  * An entry.

 -- SHIRE WISE developers <shirewise@example.org>  Fri, 25 Dec 2026 12:00:00 +0000
ENTRY
  got=no
  agrees "$work/changelog" "$upstream" && got=yes
  if [ "$got" != "$want" ]; then
    echo "FAIL $what: $debian against $upstream: agrees $got, want $want"
    failures=$((failures + 1))
  fi
done <<CASES
the first upload;1.21-1;1.21;yes
a non-maintainer upload;1.21-1.1;1.21;yes
a binary-only rebuild by the build daemons;1.21-1+b1;1.21;yes
a backport;1.21-1~bpo12+1;1.21;yes
a stable update;1.21-1+deb12u1;1.21;yes
a derivative's package;1.21-1ubuntu1;1.21;yes
an epoch;1:1.21-1;1.21;yes
a repacked tarball;1.21+dfsg-1;1.21;yes
a repacked tarball, numbered;1.21+dfsg1-2;1.21;yes
a pre-release;1.22~rc1-1;1.22;yes
a native package;1.21;1.21;yes
an older version;1.20-1;1.21;no
a pre-release of another version;1.22~rc1-1;1.21;no
a version one part longer;1.21.1-1;1.21;no
a version that only begins the same;1.211-1;1.21;no
an epoch on another version;1:1.2-1;1.21;no
CASES

# This tree's changelog, where the tree has one.
if [ -f "$source/debian/changelog" ]; then
  agrees "$source/debian/changelog" "$cmake_version" || {
    echo "FAIL: debian/changelog packages $(changelog_version "$source/debian/changelog"), CMake says $cmake_version"
    failures=$((failures + 1))
  }
fi

# A tree without debian/ (the sources as upstream hands them out) configures
# the game alone, and its man page carries the version.
if command -v cmake >/dev/null && command -v ninja >/dev/null; then
  mkdir -p "$work/tree"
  tar -C "$source" --exclude=./build --exclude='./obj-*' --exclude=./debian --exclude=./.git -c . | tar -x -C "$work/tree"
  if cmake -S "$work/tree" -B "$work/tree/build" -G Ninja -DSHIREWISE_TESTS=OFF >"$work/configure.log" 2>&1; then
    grep -q "\"SHIRE WISE $cmake_version\"" "$work/tree/build/desktop/man/shirewise.6" ||
      { echo "FAIL: the man page of a tree without debian/ lacks the version $cmake_version"; failures=$((failures + 1)); }
  else
    tail -n 20 "$work/configure.log"
    echo "FAIL: a tree without debian/ does not configure"
    failures=$((failures + 1))
  fi
else
  echo "a tree without debian/: skipped (cmake or ninja is missing)"
fi

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "the version is $cmake_version in one place, and debian/changelog packages it"
