#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on an #include that points up a layer. The layers, lowest first:
#   platform/  the screen model, conio-style services, CP437, host interface, key words
#   state/     the shared game record, the operations, the screen list and navigation, the menu tables
#   practice/  the practice log's columns and mistake kinds, its reader, figures and advice
#   services/  key reading, menu runner, pauses, font, line editor, shared drawing steps
#   setup/     the set-up panel and the lock
#   records/   settings, hall of fame, honor roll, score review, practice log
#   game/      the practice game
#   tutor/     the tutorial and the instruction pages
#   screens/   the program's flow: dispatcher, title, main menu, end of game
#   app/       main() of the executables; web/ (the page's programs and build
#              tools) stands beside it
# Each screen folder is a library of its own in this order, so a screen folder
# that used one above it would close a circle the linker refuses.
# A layer uses only those below it. The hosts see only platform/ and the host
# libraries below them, a folder each (host_uses below):
#   host/posix                   the POSIX helpers and UTF-8
#   host/headless, sdl/, vga/    use posix/ (sdl/: SDL2's table and the speaker)
#   host/terminal, window/       use posix/, sdl/ and vga/
#   host/browser                 uses vga/
# Only app/ and web/ use a host.
# report/ (the report's pages and its command) is a side branch: it uses
# practice/ and the layers below it, and only app/ and web/ use it.
# Tests and benchmarks may use every layer.
# Usage: check_layers.sh [tree]   (the tree this script is in by default)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

layer_of() {
  case "$1" in
    platform) echo 0 ;;
    state) echo 1 ;;
    practice) echo 2 ;;
    services) echo 3 ;;
    setup) echo 4 ;;
    records) echo 5 ;;
    game) echo 6 ;;
    tutor) echo 7 ;;
    screens) echo 8 ;;
    app) echo 9 ;;
    report) echo report ;;
    host | host/*) echo host ;;
    web) layer_of app ;;  # the page's programs and build tools
    *) echo none ;;
  esac
}

# The host folders a host folder may use beside itself and platform/.
host_uses() {
  case "$1" in
    host/posix) echo "" ;;
    host/headless | host/sdl | host/vga) echo "host/posix" ;;
    host/terminal | host/window) echo "host/posix host/sdl host/vga" ;;
    host/browser) echo "host/vga" ;;
    *) echo none ;;
  esac
}

# Sets `folder` to the folder of a path: its first one, or for a host its
# host folder (without a subshell: it runs for every include).
folder_of() {
  folder=${1%%/*}
  local rest=${1#*/}
  if [ "$folder" = host ] && [ "$rest" != "${rest#*/}" ]; then folder=host/${rest%%/*}; fi
}

bad=0
while IFS= read -r file; do
  folder_of "$file"
  from=$folder
  from_layer=$(layer_of "$from")
  [ "$from_layer" = none ] && continue
  while IFS= read -r hit; do
    line=${hit%%:*}
    target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"${hit#*:}")
    [ "$target" = "${target%%/*}" ] && continue  # a header beside the file
    folder_of "$target"
    to=$folder
    to_layer=$(layer_of "$to")
    ok=1
    if [ "$from_layer" = host ]; then
      [ "$to" = "$from" ] || [ "$to" = platform ] || [[ " $(host_uses "$from") " == *" $to "* ]] || ok=0
    elif [ "$to_layer" = host ]; then
      [ "$from" = app ] || [ "$from" = web ] || ok=0
    elif [ "$from_layer" = report ]; then
      [ "$to" = report ] || { [ "$to_layer" != none ] && [ "$to_layer" != report ] &&
        [ "$to_layer" -le "$(layer_of practice)" ]; } || ok=0
    elif [ "$to_layer" = report ]; then
      [ "$from" = app ] || [ "$from" = web ] || ok=0
    elif [ "$to_layer" = none ] || [ "$to_layer" -gt "$from_layer" ] ||
      { [ "$to_layer" = "$from_layer" ] && [ "$to" != "$from" ]; }; then
      ok=0
    fi
    if [ $ok = 0 ]; then
      echo "$file:$line: includes $target, which ${from}/ may not use (a layer uses only those below it; hosts only platform/ and the host libraries below them)"
      bad=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(git ls-files '*.cpp' '*.h')

if [ $bad = 0 ]; then echo "layers: every include points down"; fi
exit $bad
