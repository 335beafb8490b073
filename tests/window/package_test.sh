#!/usr/bin/env bash
# The Debian package: made with CPack from the build tree, unpacked with
# dpkg-deb -x, its launcher validated, lintian without errors, and its program
# started as the launcher starts it, in a window under Xvfb, until SIGTERM.
#   package_test.sh <build dir>
# Exit 77 (skipped) where a tool it needs is missing.
set -euo pipefail
build=$1
for tool in cpack dpkg-deb desktop-file-validate Xvfb xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$work/out/shirewise_1.21_amd64.deb
[ -f "$deb" ] || { echo "no $deb"; ls "$work/out"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-pc libsdl2-2.0-0 libfreetype6 libncursesw6; do
  case "$depends" in *"$needed"*) ;; *) echo "Depends lacks $needed: $depends"; exit 1 ;; esac
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/games/shirewise usr/games/shirewise-evt usr/share/applications/shirewise.desktop \
         usr/share/icons/hicolor/scalable/apps/shirewise.svg usr/share/icons/hicolor/48x48/apps/shirewise.png \
         usr/share/man/man6/shirewise.6.gz usr/share/doc/shirewise/copyright; do
  [ -e "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/shirewise.desktop"
grep -qx 'Exec=shirewise --data-dir-from-xdg --window' "$root/usr/share/applications/shirewise.desktop"
if command -v lintian >/dev/null; then
  if lintian "$deb" 2>/dev/null | grep '^E:'; then echo "lintian reports errors"; exit 1; fi
fi

# The program as the launcher starts it: a window, the records in the data folder.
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
' _ "$root/usr/games/shirewise"
[ -f "$HOME/.local/share/shirewise/setup.dat" ] || { echo "no setup.dat in the data folder"; exit 1; }
if ls "$HOME" | grep -q -e setup.dat -e hallfame; then echo "records left in the home folder"; exit 1; fi
echo "package ok"
