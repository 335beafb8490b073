#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, checked the way a sponsor and the archive check one:
# the upstream tarball made by scripts/orig_tarball.sh from a clean clone of
# the tree (uncommitted changes included, committed in the clone), the
# source and binary packages built from it by dpkg-buildpackage (with the
# checks, at parallel=N), lintian --pedantic on the .changes (the source
# package and the binaries: no tag left that debian/ does not justify); the
# source package unpacked by dpkg-source -x and built again there without
# the network, to the same bytes; hardening-check, the AppStream metainfo and
# the launcher validated, the files and Depends looked at; and the package's
# autopkgtest tests (debian/tests) run on the package unpacked with
# dpkg-deb -x: its command line, and its window under Xvfb as the launcher
# opens it, until SIGTERM.
#   package_test.sh <source dir>
# Exit 77 (skipped) where dpkg-buildpackage, debhelper or a build dependency
# is missing; a check whose tool is missing is skipped with a line.
set -euo pipefail
source=$(cd "$1" && pwd)
for tool in dpkg-buildpackage dh dpkg-checkbuilddeps dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (dpkg-dev, debhelper)"; exit 77; }
done
if ! unmet=$(cd "$source" && dpkg-checkbuilddeps 2>&1); then
  echo "skipped: $unmet"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
# True when the tool is installed; says the check is skipped otherwise.
have() {
  command -v "$1" >/dev/null && return 0
  echo "skipped: $2 ($1 is not installed)"
  return 1
}

# The tree as it is, uncommitted changes included, without the build
# folders, as a clean clone: one commit holding it all.
tree=$work/src/shirewise
mkdir -p "$tree"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -c --null -T -) | tar -x -C "$tree"
else
  tar -C "$source" --exclude=./build -c . | tar -x -C "$tree"
fi
(cd "$tree" && git init -q && git add -A &&
  git -c user.name=test -c user.email=test@example.org commit -q -m "the tree as it is") ||
  { echo "FAIL: cannot commit the tree's copy"; exit 1; }

# The upstream tarball: the same bytes when made again, later, elsewhere;
# only the tree's files, no folder of a build or a test run.
orig=$(cd "$tree" && scripts/orig_tarball.sh) || { echo "FAIL: scripts/orig_tarball.sh"; exit 1; }
mkdir -p "$work/again"
sleep 1
again=$(cd "$tree" && umask 077 && TZ=Pacific/Kiritimati scripts/orig_tarball.sh "$work/again")
cmp -s "$orig" "$again" || fail "scripts/orig_tarball.sh made two different tarballs of one commit"
stray=$(tar -tzf "$orig" | grep -E '^[^/]+/(debian|Testing|build|obj-[^/]*)/' | head -n 5 || true)
[ -z "$stray" ] || fail "the upstream tarball holds what it should not: $stray"

jobs=$(nproc)
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs" timeout 900 dpkg-buildpackage -us -uc >"$work/build.log" 2>&1) ||
  { tail -n 40 "$work/build.log"; echo "FAIL: dpkg-buildpackage"; exit 1; }
version=$(cd "$tree" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb=$work/src/shirewise_${version}_$arch.deb
dsc=$work/src/shirewise_$version.dsc
changes=$work/src/shirewise_${version}_$arch.changes
for f in "$deb" "$dsc" "$changes"; do
  [ -f "$f" ] || { ls "$work/src"; echo "FAIL: no $f"; exit 1; }
done
grep -q "ninja -j$jobs " "$work/build.log" || fail "the build did not compile with -j$jobs (parallel=$jobs)"
grep -q 'tests passed, 0 tests failed' "$work/build.log" || fail "the build ran no checks"
grep -qx 'Testsuite: autopkgtest' "$dsc" || fail "the .dsc names no autopkgtest test suite"

# The source package alone, unpacked where nothing else is and built again
# there with the network cut off (where a network namespace can be made),
# gives the same package byte for byte.
(mkdir -p "$work/rebuild" && cd "$work/rebuild" && dpkg-source -x "$dsc" shirewise >"$work/extract.log" 2>&1) ||
  { cat "$work/extract.log"; echo "FAIL: dpkg-source -x"; exit 1; }
offline=()
if unshare -n true 2>/dev/null; then
  offline=(unshare -n)
elif unshare -rn true 2>/dev/null; then
  offline=(unshare -rn)
else
  echo "the second build has the network: no network namespace can be made here"
fi
(cd "$work/rebuild/shirewise" &&
  DEB_BUILD_OPTIONS="nocheck parallel=$jobs" timeout 900 "${offline[@]}" dpkg-buildpackage -us -uc -b \
    >"$work/rebuild.log" 2>&1) || { tail -n 40 "$work/rebuild.log"; echo "FAIL: the build of the unpacked source package"; exit 1; }
cmp -s "$deb" "$work/rebuild/$(basename "$deb")" ||
  fail "the package built from the unpacked source package differs from the first"

# lintian on the .changes, which names the .dsc and the .debs: no tag at
# all; what is left is overridden, with a reason, in debian/.
if have lintian "lintian"; then
  tags=$(lintian --pedantic -I -E "$changes" 2>/dev/null | grep -E '^[EWIPX]: ' || true)
  [ -z "$tags" ] || fail "lintian reports tags that debian/ neither fixes nor justifies:"$'\n'"$tags"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/games/shirewise usr/games/shirewise-evt usr/share/applications/shirewise.desktop \
  usr/share/icons/hicolor/scalable/apps/shirewise.svg usr/share/man/man6/shirewise.6.gz \
  usr/share/man/man6/shirewise-evt.6.gz usr/share/doc/shirewise/copyright usr/share/doc/shirewise/README.md \
  usr/share/doc/shirewise/changelog.Debian.gz usr/share/metainfo/org.example.shirewise.metainfo.xml; do
  [ -e "$root/$f" ] || fail "missing in the package: $f"
done
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/shirewise.png
  [ -f "$icon" ] || { fail "no icon of $size pixels"; continue; }
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')" = " $size $size" ] || fail "the $size-pixel icon is not ${size}x$size"
done
# The README the game's screens point to, under the name they give, is the
# one of the source tree; the documents for developers stay in the source.
cmp -s "$root/usr/share/doc/shirewise/README.md" "$tree/README.md" || fail "the README shipped is not the tree's"
docs=$(cd "$root/usr/share/doc/shirewise" && ls -A | sort | tr '\n' ' ')
[ "$docs" = "README.md changelog.Debian.gz copyright " ] || fail "/usr/share/doc/shirewise holds $docs"
# The launcher stands in one main category of the desktop's menu.
main_categories=$(sed -n 's/^Categories=//p' "$root/usr/share/applications/shirewise.desktop" | tr ';' '\n' |
  grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' || true)
[ "$main_categories" = 1 ] || fail "the launcher names $main_categories main categories, not one"

# Depends: the linked libraries (dpkg-shlibdeps) and those the game opens
# with dlopen, with the versions of the functions it looks up.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in 'fonts-pc (>= 1.0-2)' 'libsdl2-2.0-0 (>=' 'libfreetype6 (>=' 'libc6 (>=' \
  'libncursesw6 (>=' 'libstdc++6 (>='; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done

# The versions named for the libraries opened with dlopen are the oldest that
# have every function the programs look up: the highest version the library's
# symbols file gives any of the names found in the stripped programs.
# Those names not in the symbols file (SDL's hint names) are not functions.
needs_version() {
  local package=$1 prefix=$2 symbols name version need=0
  symbols=$(dpkg-query --control-path "$package" symbols 2>/dev/null) || { echo "skipped: $package's symbols file"; return; }
  for name in $(strings -a "$root/usr/games/shirewise" "$root/usr/games/shirewise-evt" | grep -xE "${prefix}_[A-Za-z0-9_]+" | sort -u); do
    version=$(awk -v s="$name@Base" '$1 == s { print $2 }' "$symbols")
    [ -n "$version" ] || continue
    if dpkg --compare-versions "$version" gt "$need"; then need=$version; fi
  done
  case "$depends" in
    *"$package (>= $need)"*) echo "$package (>= $need) covers every ${prefix}_ function the programs look up" ;;
    *) fail "Depends should name $package (>= $need), the oldest with every ${prefix}_ function used: $depends" ;;
  esac
}
if have strings "the versions of the libraries opened with dlopen (binutils)"; then
  needs_version libsdl2-2.0-0 SDL
  needs_version libfreetype6 FT
fi

# Hardened: PIE, stack protector, _FORTIFY_SOURCE, RELRO and BIND_NOW.
# Control-flow protection cannot show on Debian 12: its C library's start
# files (Scrt1.o, crti.o, crtn.o) lack the IBT and SHSTK properties, so no
# program linked there is marked, however it is compiled (debian/rules).
if have hardening-check "hardening-check (devscripts)"; then
  hardening-check --nocfprotection "$root/usr/games/shirewise" "$root/usr/games/shirewise-evt" >"$work/hardening" ||
    { cat "$work/hardening"; fail "hardening-check"; }
fi
if have appstreamcli "the AppStream metainfo (appstream)"; then
  appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream" 2>&1 ||
    { cat "$work/appstream"; fail "appstreamcli validate"; }
fi
if have desktop-file-validate "the launcher (desktop-file-utils)"; then
  desktop-file-validate "$root/usr/share/applications/shirewise.desktop" || fail "desktop-file-validate"
fi
grep -qx 'Exec=shirewise --data-dir-from-xdg --window' "$root/usr/share/applications/shirewise.desktop" ||
  fail "the launcher's Exec line"

# The package's autopkgtest tests, run on the unpacked package.
SHIREWISE_TEST_ROOT=$root AUTOPKGTEST_TMP=$work "$tree/debian/tests/smoke" || fail "debian/tests/smoke"
if have Xvfb "debian/tests/window" && have xvfb-run "debian/tests/window" && have xdotool "debian/tests/window"; then
  SHIREWISE_TEST_ROOT=$root AUTOPKGTEST_TMP=$work "$tree/debian/tests/window" || fail "debian/tests/window"
fi
[ $failed = 0 ] || exit 1
echo "package ok: $(basename "$deb") ($(stat -c %s "$deb") bytes)"
