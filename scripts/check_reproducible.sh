#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the Debian package reproducible: builds it twice with
# dpkg-buildpackage, from two clones of the last commit in two folders of
# different names and depths, one after the other (so at two times, with the
# clones' files dated differently), under two time zones, umasks and locales,
# the first with DEB_BUILD_OPTIONS=nocheck and the second with the checks
# and another parallel level, and compares every .deb byte for byte, and
# the upstream tarball scripts/orig_tarball.sh makes in each clone.
# It also shows nocheck and parallel=N honoured: the first build runs no
# check, the second runs them, each compiles with -j of its parallel level.
#   scripts/check_reproducible.sh [--keep]
# --keep leaves the work folder (named at the end) for a look.
# Exit 0 when identical, 1 when not, 77 (skipped) where dpkg-buildpackage,
# debhelper or a build dependency is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
keep=0
[ "${1:-}" = --keep ] && keep=1
for tool in dpkg-buildpackage dh dpkg-checkbuilddeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (dpkg-dev, debhelper)"; exit 77; }
done
if ! unmet=$(cd "$here" && dpkg-checkbuilddeps 2>&1); then
  echo "skipped: $unmet"
  exit 77
fi
work=$(mktemp -d)
[ $keep = 1 ] || trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
second_jobs=$((jobs + 1))

# Puts a copy of the last commit (or, outside git, of the tree) into $1.
clone_into() {
  mkdir -p "$(dirname "$1")"
  if git -C "$here" rev-parse --git-dir >/dev/null 2>&1; then
    git -c advice.detachedHead=false clone -q "$here" "$1" ||
      { mkdir -p "$1" && git -C "$here" archive HEAD | tar -x -C "$1"; }
  else
    mkdir -p "$1"
    tar -C "$here" --exclude=./build -c . | tar -x -C "$1"
  fi
}
if git -C "$here" rev-parse --git-dir >/dev/null 2>&1 && [ -n "$(git -C "$here" status --porcelain)" ]; then
  echo "note: the tree has uncommitted changes; the last commit is what is built"
fi

# Builds the clone in $1 under the umask $2 and the environment given after
# them; the log beside it.
build_in() {
  local dir=$1 mask=$2 started
  shift 2
  started=$(date +%s.%N)
  (cd "$dir" && umask "$mask" && env "$@" timeout 900 dpkg-buildpackage -us -uc -b >"$dir.log" 2>&1) ||
    { echo "the build in $dir failed:"; tail -n 30 "$dir.log"; exit 1; }
  awk -v s="$started" -v e="$(date +%s.%N)" -v d="$dir" 'BEGIN { printf "built in %.1f s: %s\n", e - s, d }'
}

first=$work/a/shirewise
second=$work/second-folder/with/a/longer/path/shirewise-tree
clone_into "$first"
build_in "$first" 022 TZ=UTC LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="nocheck parallel=$jobs"
sleep 2
clone_into "$second"
build_in "$second" 002 TZ=Pacific/Kiritimati LC_ALL=C DEB_BUILD_OPTIONS="parallel=$second_jobs"

# nocheck and parallel=N, as the logs show them.
honoured=1
if grep -q 'Test *#' "$first.log"; then echo "nocheck not honoured: the first build ran checks"; honoured=0; fi
checks=$(grep -c 'Test *#[0-9]*:.*Passed' "$second.log" || true)
if [ "$checks" -eq 0 ]; then echo "the second build ran no checks"; honoured=0; fi
grep -q "ninja -j$jobs " "$first.log" || { echo "the first build did not compile with -j$jobs"; honoured=0; }
grep -q "ninja -j$second_jobs " "$second.log" || { echo "the second build did not compile with -j$second_jobs"; honoured=0; }

# The upstream tarball of the source package, made in each clone under its
# umask and time zone, byte for byte.
same=1
if git -C "$first" rev-parse --git-dir >/dev/null 2>&1 && git -C "$second" rev-parse --git-dir >/dev/null 2>&1; then
  mkdir -p "$work/orig-a" "$work/orig-b"
  a=$(cd "$first" && umask 022 && TZ=UTC scripts/orig_tarball.sh "$work/orig-a")
  b=$(cd "$second" && umask 002 && TZ=Pacific/Kiritimati scripts/orig_tarball.sh "$work/orig-b")
  if cmp -s "$a" "$b"; then
    printf '%s  %s (%s bytes): identical\n' "$(sha256sum <"$a" | cut -c1-16)" "$(basename "$a")" "$(stat -c %s "$a")"
  else
    echo "$(basename "$a") DIFFERS"
    same=0
  fi
fi

# The packages, byte for byte.
debs=$(cd "$first/.." && ls ./*.deb 2>/dev/null || true)
[ -n "$debs" ] || { echo "no .deb was built"; exit 1; }
for deb in $debs; do
  deb=${deb#./}
  if cmp -s "$first/../$deb" "$second/../$deb"; then
    printf '%s  %s (%s bytes): identical\n' "$(sha256sum <"$first/../$deb" | cut -c1-16)" "$deb" \
      "$(stat -c %s "$first/../$deb")"
    continue
  fi
  same=0
  echo "$deb DIFFERS"
  if command -v diffoscope >/dev/null; then
    diffoscope "$first/../$deb" "$second/../$deb" | head -n 80 || true
  else
    # Without diffoscope: the listings, and which unpacked files differ.
    diff <(dpkg-deb -c "$first/../$deb") <(dpkg-deb -c "$second/../$deb") | head -n 20 || true
    mkdir -p "$work/x1" "$work/x2"
    dpkg-deb -R "$first/../$deb" "$work/x1/$deb"
    dpkg-deb -R "$second/../$deb" "$work/x2/$deb"
    diff -rq "$work/x1/$deb" "$work/x2/$deb" | head -n 20 || true
  fi
done
[ $keep = 1 ] && echo "the builds are in $work"
[ $honoured = 1 ] || exit 1
[ $same = 1 ] || { echo "NOT reproducible"; exit 1; }
echo "reproducible: $(echo "$debs" | wc -w) packages identical from two folders at two times; nocheck and parallel honoured ($checks checks in the second build)"
