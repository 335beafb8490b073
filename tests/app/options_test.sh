#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line of the built program: --version and --help answer and end
# with status 0, with or without a terminal, whatever else is given; every
# other argument is ignored; --report's statuses are those of the man page.
#   options_test.sh <program> <its name> <source dir>
set -euo pipefail
program=$(realpath "$1") name=$2 source=$(realpath "$3")
# The version as the project's CMakeLists.txt writes it, read here without CMake.
version=$(sed -n 's/^project(shirewise VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in $source/CMakeLists.txt"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY XDG_DATA_HOME
# --report looks in the desktop data folder too: one of its own, empty.
export HOME=$work/home
mkdir -p "$HOME"
failures=0

# Runs the program with the given arguments, no terminal on any stream.
run() {
  status=0
  timeout 10 "$program" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
}
# Fails the case when the last run's status or output is not as expected.
expect() {
  local what=$1 want_status=$2 want_out=$3 want_err=$4
  local out err
  out=$(cat "$work/out") err=$(cat "$work/err")
  if [ "$status" != "$want_status" ] || ! [[ $out =~ $want_out ]] || ! [[ $err =~ $want_err ]]; then
    echo "FAIL $what: status $status (want $want_status)"
    echo "  stdout: $out"
    echo "  stderr: $err"
    failures=$((failures + 1))
  fi
}

usage="^Usage: $name \\[--window [|] --terminal\\] "
# what ; arguments ; status ; stdout (a regular expression) ; stderr
while IFS=';' read -r what args want_status want_out want_err; do
  [ -z "$what" ] && continue
  # shellcheck disable=SC2086
  run $args
  expect "$what" "$want_status" "$want_out" "$want_err"
done <<CASES
--version alone;--version;0;^$name $version\$;^\$
--version after other arguments;--window --data-dir-from-xdg --version;0;^$name $version\$;^\$
--help alone;--help;0;$usage;^\$
--help before --version: the first wins;--help --version;0;$usage;^\$
--version before --help: the first wins;--version --help;0;^$name $version\$;^\$
--help among unknown arguments;-x --bogus --help;0;$usage;^\$
an unknown argument is ignored: the game still wants a terminal;--bogus;2;;needs a terminal
a near miss of --version is ignored too;--versions;2;;needs a terminal
-h and -V are not options;-h -V;2;;needs a terminal
--report with no practice log;--report;1;;no practice log
the word after --report's -o is a file, not --help;--report -o --help;1;;no practice log
the word after --report's --name is a name, not --version;--report --name --version;1;;no practice log
without --report, -o takes nothing;-o --version;0;^$name $version\$;^\$
--report's wrong arguments;--report -o;2;;needs a value
--data-dir without its folder;--data-dir;2;;--data-dir needs a folder
--data-dir= without its folder;--data-dir=;2;;--data-dir= needs a folder
the word after --data-dir is its folder, not --version;--data-dir --version;2;;needs a terminal
CASES
left=$(cd "$work" && find . -mindepth 1 -not -name out -not -name err -not -name home)
[ -z "$left" ] || { echo "FAIL: files were left: $left"; failures=$((failures + 1)); }

# --help is short: a usage of a few lines, none wider than a terminal.
run --help
lines=$(wc -l <"$work/out")
widest=$(awk '{ if (length > w) w = length } END { print w + 0 }' "$work/out")
if [ "$lines" -gt 10 ] || [ "$widest" -gt 79 ]; then
  echo "FAIL --help: $lines lines, the widest $widest columns"
  failures=$((failures + 1))
fi

# --help says where the files are: the current folder for this program of
# the build folder, or the folder --data-dir names.
run --help
grep -qx "  $work" "$work/out" || { echo "FAIL --help does not name the current folder: $(cat "$work/out")"; failures=$((failures + 1)); }
run --data-dir kids/anna --help
grep -qx "  $work/kids/anna" "$work/out" ||
  { echo "FAIL --help does not name the folder of --data-dir: $(cat "$work/out")"; failures=$((failures + 1)); }
[ ! -e kids ] || { echo "FAIL --help made the folder"; failures=$((failures + 1)); }

# A standard output that cannot be written is an error, not a silent success.
status=0
"$program" --version </dev/null >/dev/full 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q "cannot write" "$work/err" ||
  { echo "FAIL --version into a full disk: status $status, $(cat "$work/err")"; failures=$((failures + 1)); }

# --report with a log writes report.html and ends with 0.
printf '%s\r\n' "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,mistake" \
  "2026-12-25T10:00:00+00:00,1,+,0-9,,3,4,7,7,1,0,2.5,0,," >practice.csv
run --report
expect "--report with a log" 0 "report.html" "^\$"
[ -s report.html ] || { echo "FAIL --report: no report.html"; failures=$((failures + 1)); }
# With --data-dir, the report is the one of that folder, wherever --report stands.
mkdir -p kids/sam
cp practice.csv kids/sam/
for args in "--data-dir kids/sam --report" "--report --data-dir kids/sam" "--data-dir=kids/sam --report"; do
  # shellcheck disable=SC2086
  run $args
  expect "$args" 0 "kids/sam/report.html" "^\$"
  rm -f kids/sam/report.html
done

# In a terminal too (script(1) gives the program a pseudo-terminal).
if script -qec true /dev/null </dev/null >/dev/null 2>&1; then
  for arg in --version --help; do
    status=0
    timeout 10 script -qec "'$program' $arg" /dev/null </dev/null >"$work/out" 2>&1 || status=$?
    first=$(head -n 1 "$work/out" | tr -d '\r')
    case "$arg" in --version) want="^$name $version\$" ;; *) want=$usage ;; esac
    if [ "$status" != 0 ] || ! [[ $first =~ $want ]]; then
      echo "FAIL $arg in a terminal: status $status, first line: $first"
      failures=$((failures + 1))
    fi
  done
else
  echo "in a terminal: skipped (script(1) cannot open a pseudo-terminal here)"
fi

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "the command line of $name is as documented"
