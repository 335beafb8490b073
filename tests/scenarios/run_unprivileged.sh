#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test binary as the unprivileged user nobody when started as root, so
# that file permissions hold; as any other user it runs the binary directly.
# Exits 77 (skipped) when nobody cannot run the binary or the tests skip.
setpriv="$1"
shift
binary="$1"
if [ "$(id -u)" != 0 ]; then
  exec "$@"
fi
as_nobody() { "$setpriv" --reuid=65534 --regid=65534 --clear-groups "$@"; }
as_nobody test -x "$binary" || { echo "nobody cannot run $binary"; exit 77; }
out=$(cd /tmp && as_nobody env HOME=/tmp TMPDIR=/tmp "$@" 2>&1)
status=$?
echo "$out"
if [ $status -eq 0 ] && echo "$out" | grep -q '\[  SKIPPED \]'; then exit 77; fi
exit $status
