#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check itself: it passes a tree whose includes point down and fails
# each kind of include that points up, naming the file and line.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree of one file per layer, every include pointing down.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"/{platform,state,services,setup,game,tutor,screens,host/{posix,sdl,terminal,window},app,web,tests}
  cd "$work/tree"
  git init -q .
  printf '#pragma once\n' >platform/conio.h
  printf '#include "platform/conio.h"\n' >state/record.h
  printf '#include "state/record.h"\n#include "platform/conio.h"\n' >services/keys.h
  printf '#include "services/keys.h"\n' >setup/setup.h
  printf '#include "setup/setup.h"\n#include "services/keys.h"\n#include <cstdio>\n' >game/game.h
  printf '#include "game/game.h"\n#include "setup/setup.h"\n' >tutor/tutor.h
  printf '#include "tutor/tutor.h"\n#include "game/game.h"\n' >screens/screens.h
  printf '#pragma once\n' >host/posix/clock.h
  printf '#include "host/posix/clock.h"\n' >host/sdl/speaker.h
  printf '#include "platform/conio.h"\n#include "host/posix/clock.h"\n#include "host/sdl/speaker.h"\n' \
    >host/terminal/terminal.h
  printf '#include "host/terminal/terminal.h"\n' >host/terminal/setup.cpp
  printf '#include "host/sdl/speaker.h"\n' >host/window/window.h
  printf '#include "host/terminal/terminal.h"\n#include "screens/screens.h"\n' >app/main.cpp
  printf '#include "host/terminal/terminal.h"\n#include "game/game.h"\n' >tests/any_test.cpp
  printf '#include "host/terminal/terminal.h"\n#include "screens/screens.h"\n' >web/page.cpp
  # The practice log's layer under the screen folders, and the report beside them.
  mkdir -p practice report
  printf '#include "state/record.h"\n' >practice/figures.h
  printf '#include "practice/figures.h"\n' >setup/practice_use.h
  printf '#include "practice/figures.h"\n#include "state/record.h"\n' >report/page.h
  printf '#include "report/page.h"\n' >app/report_main.cpp
  git add -A
  cd - >/dev/null
}

fails=0
expect() {  # expect <0|1> <what> [<file> <line to add> <message part>]
  local want=$1 what=$2
  make_tree
  if [ $# -gt 2 ]; then
    printf '%s\n' "$4" >>"$work/tree/$3"
  fi
  local out rc=0
  out=$("$check" "$work/tree" 2>&1) || rc=$?
  if [ "$rc" != "$want" ] || { [ $# -gt 4 ] && ! grep -qF "$5" <<<"$out"; }; then
    echo "FAILED: $what (exit $rc, wanted $want): $out"
    fails=1
  else
    echo "ok: $what"
  fi
}

expect 0 "includes that point down pass"
expect 1 "the platform may not use the state" platform/conio.h '#include "state/record.h"' 'platform/conio.h:2: includes state/record.h'
expect 1 "the state may not use the services" state/record.h '#include "services/keys.h"' 'state/record.h:2: includes services/keys.h'
expect 1 "the services may not use a screen" services/keys.h '#include "game/game.h"' 'services/keys.h:3: includes game/game.h'
expect 1 "a screen may not use a host" game/game.h '#include "host/terminal/terminal.h"' 'game/game.h:4: includes host/terminal/terminal.h'
expect 1 "a screen folder may not use one above it (the set-up panel the game)" setup/setup.h '#include "game/game.h"' 'setup/setup.h:2: includes game/game.h'
expect 1 "a screen folder may not use one above it (the game the tutor)" game/game.h '#include "tutor/tutor.h"' 'game/game.h:4: includes tutor/tutor.h'
expect 1 "a screen folder may not use the program's flow" tutor/tutor.h '#include "screens/screens.h"' 'tutor/tutor.h:3: includes screens/screens.h'
expect 1 "a host may use only the platform" host/terminal/terminal.h '#include "state/nav.h"' 'host/terminal/terminal.h:4: includes state/nav.h'
expect 1 "a host library may not use one above it (the speaker the terminal)" host/sdl/speaker.h '#include "host/terminal/terminal.h"' 'host/sdl/speaker.h:2: includes host/terminal/terminal.h'
expect 1 "a host may not use another host (the window the terminal)" host/window/window.h '#include "host/terminal/terminal.h"' 'host/window/window.h:2: includes host/terminal/terminal.h'
expect 1 "a host may not use a file outside the host folders" host/terminal/terminal.h '#include "host/extras.h"' 'host/terminal/terminal.h:4: includes host/extras.h'
expect 1 "a program file may not use the tests" screens/screens.h '#include "tests/support/fixture.h"' 'screens/screens.h:3: includes tests/support/fixture.h'
expect 1 "indented and spaced includes are seen too" services/keys.h '  #  include "screens/screens.h"' 'services/keys.h:3: includes screens/screens.h'
expect 1 "the page's folder may not use the tests" web/page.cpp '#include "tests/support/fixture.h"' 'web/page.cpp:3: includes tests/support/fixture.h'
expect 1 "the page's folder may not use app/, which stands beside it" web/page.cpp '#include "app/main.h"' 'web/page.cpp:3: includes app/main.h'
expect 1 "a screen may not use the page's folder" game/game.h '#include "web/page.h"' 'game/game.h:4: includes web/page.h'
expect 1 "a folder may not use an unknown one" game/game.h '#include "extras/more.h"' 'game/game.h:4: includes extras/more.h'
expect 1 "the practice log's layer may not use the services" practice/figures.h '#include "services/keys.h"' 'practice/figures.h:2: includes services/keys.h'
expect 1 "the report may not use a screen folder" report/page.h '#include "game/game.h"' 'report/page.h:3: includes game/game.h'
expect 1 "the report may not use the services" report/page.h '#include "services/keys.h"' 'report/page.h:3: includes services/keys.h'
expect 1 "a screen folder may not use the report" screens/screens.h '#include "report/page.h"' 'screens/screens.h:3: includes report/page.h'
expect 1 "the practice log's layer may not use the report" practice/figures.h '#include "report/page.h"' 'practice/figures.h:2: includes report/page.h'
exit $fails
