#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked source file does not name its licence in its first
# lines (SPDX-License-Identifier: GPL-3.0-or-later, after a #! line or a
# doctype when it has one). A new file takes the line its neighbours have.
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: GPL-3.0-or-later'
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.js' '*.mjs' '*.sh' '*.py' '*.cmake' '*CMakeLists.txt' \
  .ci/run debian/rules debian/tests/smoke debian/tests/window web/shell.html desktop/shirewise.6.in)
missing=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  head -n 2 "$f" | grep -qF "$tag" || missing+=("$f")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "check_licence: no '$tag' in the first lines of:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "licence: ${#files[@]} source files name it"
