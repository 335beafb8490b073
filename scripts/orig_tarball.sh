#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the upstream tarball that the Debian source package is built from:
# shirewise_<version>.orig.tar.gz in the folder above the tree (or in the
# folder given), holding the files of the last commit under
# shirewise-<version>/, without debian/ (the source package carries that in
# its own debian.tar.xz). The version is the one of the top CMakeLists.txt.
# git archive dates every member with the commit's time and gzip -n leaves
# out the name and time, so one commit gives the same bytes on any machine,
# at any time, from any clone.
#   scripts/orig_tarball.sh [FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-$here/..}" && pwd)
version=$(sed -n 's/^project(shirewise VERSION \([0-9.]*\) .*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in $here/CMakeLists.txt" >&2; exit 1; }
git -C "$here" rev-parse --verify -q HEAD >/dev/null || { echo "$here is not a git clone with a commit" >&2; exit 1; }
if [ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]; then
  echo "note: the tree has uncommitted changes; the tarball holds the last commit" >&2
fi
tarball=$out/shirewise_$version.orig.tar.gz
# The members' modes as a plain umask gives them, whatever the user's git configuration says.
git -C "$here" -c tar.umask=0022 archive --format=tar --prefix="shirewise-$version/" HEAD -- . ':(exclude)debian' |
  gzip -9n >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
