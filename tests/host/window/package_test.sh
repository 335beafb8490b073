#!/usr/bin/env bash
# The Debian package, checked the way the archive checks one: built by
# dpkg-buildpackage from a copy of the source tree (with the checks, at
# parallel=N), then lintian --pedantic (no tag left that debian/ does not
# justify), hardening-check, the AppStream metainfo and the launcher
# validated, the files and Depends looked at, and the program unpacked with
# dpkg-deb -x and started as the launcher starts it, in a window under Xvfb,
# until SIGTERM.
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

# The tree as it is, uncommitted changes included, without the build folders.
tree=$work/src/shirewise
mkdir -p "$tree"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -c --null -T -) | tar -x -C "$tree"
else
  tar -C "$source" --exclude=./build -c . | tar -x -C "$tree"
fi
jobs=$(nproc)
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs" timeout 900 dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
  { tail -n 40 "$work/build.log"; echo "FAIL: dpkg-buildpackage"; exit 1; }
version=$(cd "$tree" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb=$work/src/shirewise_${version}_$arch.deb
dbgsym=$work/src/shirewise-dbgsym_${version}_$arch.deb
[ -f "$deb" ] || { ls "$work/src"; echo "FAIL: no $deb"; exit 1; }
grep -q "ninja -j$jobs " "$work/build.log" || fail "the build did not compile with -j$jobs (parallel=$jobs)"
grep -q 'tests passed, 0 tests failed' "$work/build.log" || fail "the build ran no checks"

# lintian: no tag at all; what is left is overridden, with a reason, in debian/.
if have lintian "lintian"; then
  tags=$(lintian --pedantic -I -E "$deb" "$dbgsym" 2>/dev/null | grep -E '^[EWIPX]: ' || true)
  [ -z "$tags" ] || fail "lintian reports tags that debian/ neither fixes nor justifies:"$'\n'"$tags"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/games/shirewise usr/games/shirewise-evt usr/share/applications/shirewise.desktop \
  usr/share/icons/hicolor/scalable/apps/shirewise.svg usr/share/man/man6/shirewise.6.gz \
  usr/share/man/man6/shirewise-evt.6.gz usr/share/doc/shirewise/copyright usr/share/doc/shirewise/README.md.gz \
  usr/share/doc/shirewise/changelog.Debian.gz usr/share/metainfo/org.example.shirewise.metainfo.xml; do
  [ -e "$root/$f" ] || fail "missing in the package: $f"
done
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/shirewise.png
  [ -f "$icon" ] || { fail "no icon of $size pixels"; continue; }
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')" = " $size $size" ] || fail "the $size-pixel icon is not ${size}x$size"
done
# The README the game's screens point to is the one of the source tree.
cmp -s <(zcat "$root/usr/share/doc/shirewise/README.md.gz") "$tree/README.md" || fail "the README shipped is not the tree's"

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

# The version the program prints is the package's, without its revision.
printed=$("$root/usr/games/shirewise" --version </dev/null)
[ "$printed" = "shirewise ${version%-*}" ] || fail "--version prints \"$printed\" in the package of $version"

# The program as the launcher starts it: a window, the records in the data folder.
if have Xvfb "the window as the launcher opens it" && have xvfb-run "the window as the launcher opens it" &&
  have xdotool "the window as the launcher opens it"; then
  export HOME=$work/home
  unset XDG_DATA_HOME
  mkdir -p "$HOME"
  cd "$HOME"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    "$1" --data-dir-from-xdg --window </dev/null >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 100); do
      xdotool search --name "^SHIRE WISE$" >/dev/null 2>&1 && break
      sleep 0.1
    done
    xdotool search --name "^SHIRE WISE$" >/dev/null || { echo "no window"; kill $pid; exit 1; }
    kill -TERM $pid
    status=0
    wait $pid || status=$?
    [ $status -eq 143 ] || { echo "exit status $status, not 143"; exit 1; }
  ' _ "$root/usr/games/shirewise" || fail "the window as the launcher opens it"
  [ -f "$HOME/.local/share/shirewise/setup.dat" ] || fail "no setup.dat in the data folder"
  if ls "$HOME" | grep -q -e setup.dat -e hallfame; then fail "records left in the home folder"; fi
fi
[ $failed = 0 ] || exit 1
echo "package ok: $(basename "$deb") ($(stat -c %s "$deb") bytes)"
