#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The man page's FILES names every file the game keeps: each file name the
# program's sources write (setup.dat, the twelve hall-of-fame tables, the
# practice log, the report and the class page) must appear there.
#   man_page_test.sh <source dir> <the configured man page>
set -euo pipefail
source=$1 page=$2
files=$(cd "$source" && grep -ohE '"[a-z_-]+\.[a-z0-9]{3,4}"' \
  app/*.cpp state/*.cpp services/*.cpp game/*.cpp setup/*.cpp tutor/*.cpp records/*.cpp records/*.h \
  screens/*.cpp practice/*.cpp practice/*.h report/*.cpp report/*.h | tr -d '"' | sort -u)
[ "$(echo "$files" | wc -l)" -ge 16 ] || { echo "found only these file names in the sources: $files"; exit 1; }
# The section as words: roff's \- is a plain hyphen in a file name.
section=$(sed -n '/^\.SH FILES/,/^\.SH /p' "$page" | sed 's/\\-/-/g')
missing=0
for f in $files; do
  grep -qw -- "$f" <<<"$section" || { echo "the man page's FILES does not name $f"; missing=1; }
done
[ "$missing" = 0 ] && echo "the man page names all $(echo "$files" | wc -l) files the game keeps"
[ "$missing" = 0 ]
