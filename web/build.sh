#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game as web pages with emscripten: build/web/shirewise.html and
# build/web/shirewise-evt.html, each one self-contained file (the game's
# program and the practice report's as inlined WebAssembly, the page, the
# glyph sheet and the font's credit) that opens from disk or from any web
# server with no network.
#   web/build.sh            both pages
#   web/build.sh --tests    and build/web/contract.html, the Host contract's
#                           cases on the page's host, build/web/file_system.cjs
#                           (emscripten's file system for Node, which the
#                           storage's test runs over) and the folder below
#                           (for tests/web)
#   web/build.sh --site     and build/web/site/, a folder for a web server:
#                           the page as index.html with a web app manifest,
#                           icons and a service worker, so that a tablet can
#                           install the game and play it offline
# Installs Debian's emscripten when run as root and it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/web
jobs=${SW_WEB_JOBS:-$(nproc)}
with_tests=0 with_site=0
for arg in "$@"; do
  case $arg in
    --tests) with_tests=1 with_site=1 ;;
    --site) with_site=1 ;;
  esac
done

if ! command -v em++ >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web/build.sh: emscripten is needed: sudo apt-get install -y emscripten" >&2
    exit 1
  fi
  echo "Installing: emscripten" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends emscripten >/dev/null
fi
# Debian's emscripten runs its JavaScript optimiser with Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$out/obj" "$out/gen"

# The glyph sheet, made from the VGA font of fonts-pc by a native tool (built
# in SW_WEB_NATIVE_BUILD, a CMake build of the project, when that is given).
native=${SW_WEB_NATIVE_BUILD:-$out/native}
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHIREWISE_TESTS=OFF \
    -DSHIREWISE_BENCH=OFF >/dev/null
fi
cmake --build "$native" --target sw_glyph_sheet >/dev/null
"$native/web/sw_glyph_sheet" "$out/gen/glyph_sheet.cpp.new"
if cmp -s "$out/gen/glyph_sheet.cpp.new" "$out/gen/glyph_sheet.cpp"; then
  rm "$out/gen/glyph_sheet.cpp.new"
else
  mv "$out/gen/glyph_sheet.cpp.new" "$out/gen/glyph_sheet.cpp"
fi

# The shared core (every library of the program but the hosts), the page's
# host and the VGA renderer; each pause variant is linked into its own page.
core_dirs=(console platform state services game setup tutor records screens)
sources=()
for d in "${core_dirs[@]}"; do
  [ -d "$d" ] || continue
  for f in "$d"/*.cpp; do
    case "$f" in *pause_use_delay.cpp | *pause_use_event.cpp) continue ;; esac
    sources+=("$f")
  done
done
sources+=(host/browser/browser.cpp host/browser/keys.cpp host/vga/render.cpp app/browser_main.cpp "$out/gen/glyph_sheet.cpp")
# The game reads the practice log for the Weak Ones game through practice/:
# the report program's objects (below), and the log file's read. Like the
# report's, they are built without exceptions, which no call of theirs
# passes on (they call nothing that navigates): the JavaScript exceptions of
# the game's build would make reading a long log several times slower.
sources+=(practice/log_file.cpp practice/deck_log.cpp)
# The practice report for the parents' corner: a program of its own, which
# the page compiles only when a parent asks for the report, so that opening
# the game compiles only the game.
# ("report:": a file of the game's layers compiled again for the report's
# program, without exceptions, as an object of its own.)
report_sources=(practice/log_reader.cpp practice/log_merge.cpp practice/figures.cpp practice/places.cpp practice/advice.cpp
                practice/deck.cpp report/page.cpp report/advice_text.cpp report/fact_grids.cpp report/charts.cpp
                report/style.cpp report/text.cpp report/weak_ones.cpp report/class_page.cpp report/child_names.cpp
                web/page_report.cpp report:state/fame_table.cpp report:platform/cp437.cpp)
sources+=("${report_sources[@]}")
delay_variant=$(find . -path ./build -prune -o -name pause_use_delay.cpp -print | head -n 1)
event_variant=$(find . -path ./build -prune -o -name pause_use_event.cpp -print | head -n 1)
sources+=("$delay_variant" "$event_variant")
contract_sources=(tests/host/contract/contract_cases.cpp tests/web/contract_main.cpp)
[ $with_tests = 1 ] && sources+=("${contract_sources[@]}")

# The version the screens show, as the project's CMakeLists.txt gives it.
version=$(sed -n 's/^project(shirewise VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
cxxflags=(-std=c++20 -O2 -fexceptions -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers
          -I"$root" ${SW_WEB_WERROR:+-Werror} -DSHIREWISE_VERSION=\"$version\")
# One object per source, rebuilt when the source or any header (or the version) is newer.
newest_header=$(find . -path ./build -prune -o \( -name '*.h' -o -path ./CMakeLists.txt \) \
  -printf '%T@\n' | sort -n | tail -n 1)
compile_one() {
  local src=$1 obj prefix=""
  case "$src" in report:*) src=${src#report:} prefix=report_ ;; esac
  obj=$out/obj/$prefix$(echo "${src#./}" | sed 's|^/.*/gen/|gen/|; s|/|_|g; s|\.cpp$|.o|')
  if [ -f "$obj" ] && [ "$obj" -nt "$src" ] &&
    [ "$(stat -c %Y "$obj")" -ge "${newest_header%.*}" ]; then
    echo "$obj"
    return 0
  fi
  # The report's program is built without exceptions (its code throws
  # none), which keeps it a third smaller than with them.
  case "$1" in
    report:* | practice/* | report/* | web/page_report.cpp) em++ "${cxxflags[@]}" -fno-exceptions -c "$src" -o "$obj" && echo "$obj" ;;
    *) em++ "${cxxflags[@]}" -c "$src" -o "$obj" && echo "$obj" ;;
  esac
}
export -f compile_one
export out root newest_header
export cxxflags_list="${cxxflags[*]}"
# (The objects in the order of their names, not the order the compilers
# finish in: the programs are linked alike at every build, byte for byte.)
objs=()
while IFS= read -r o; do objs+=("$o"); done < <(
  printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -I{} bash -c 'cxxflags=($cxxflags_list); compile_one "$@"' _ {} | LC_ALL=C sort)
[ "${#objs[@]}" -eq "${#sources[@]}" ] || { echo "web/build.sh: compiling failed" >&2; exit 1; }

common=() delay_obj="" event_obj="" contract=() report=()
for o in "${objs[@]}"; do
  case "$o" in
    *pause_use_delay.o) delay_obj=$o ;;
    *pause_use_event.o) event_obj=$o ;;
    */tests_*) contract+=("$o") ;;
    */practice_log_file.o | */practice_deck_log.o) common+=("$o") ;;   # the game's alone
    */practice_*) report+=("$o") common+=("$o") ;;                     # the report's and the game's
    */report_* | */web_page_report.o) report+=("$o") ;;
    *) common+=("$o") ;;
  esac
  # The contract's page: the platform layer, the page's host and the cases.
  case "$o" in */platform_* | */host_* | */gen_glyph_sheet.o) contract+=("$o") ;; esac
done

# The report's program, linked once for both pages: a module the page makes
# on demand (swMakeReport), its code kept gzip-compressed in the page until then.
report_tmp=$out/tmp-report
mkdir -p "$report_tmp"
em++ -Oz -fno-exceptions -sMODULARIZE -sEXPORT_NAME=swMakeReport -sENVIRONMENT=web -sFILESYSTEM=0 \
  -sALLOW_MEMORY_GROWTH -sINCOMING_MODULE_JS_API=instantiateWasm -sEXPORTED_RUNTIME_METHODS=HEAPU8 \
  -sEXPORTED_FUNCTIONS=_sw_report_call,_sw_practice_report_bytes,_malloc,_free \
  "${report[@]}" -o "$report_tmp/report.js"
if grep -q '</script' "$report_tmp/report.js"; then
  echo "web/build.sh: the report's script holds </script" >&2
  exit 1
fi

# The page's side of the host: the files of web/js/, each of one concern,
# joined in this order inside one function, so that they share their names
# and keep them out of the program's script (emscripten's page declares
# Module before them). A file missing from the list stops the build.
# (storage.js and records_file.js also run alone in Node: tests/web/storage_test.mjs.)
page_scripts=(page screen layout sleeps keys touch_keys typing tones
              storage storage_line records_file report parents
              screen_reader phases ended bridge test_view)
for f in web/js/*.js; do
  case " ${page_scripts[*]} " in
    *" $(basename "$f" .js) "*) ;;
    *) echo "web/build.sh: $f is not in page_scripts" >&2; exit 1 ;;
  esac
done
{
  echo "(function () {"
  for f in "${page_scripts[@]}"; do
    cat "web/js/$f.js"
    echo
  done
  echo "})();"
} >"$out/gen/host.js"

# Linked for size; the phase clock never waits, so Asyncify leaves it as it is.
linkflags=(-Oz -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
           '-sASYNCIFY_REMOVE=["sw_phases_at","sw_next_phase_change_ms"]'
           -sENVIRONMENT=web
           -sEXIT_RUNTIME=0 -sINITIAL_MEMORY=16MB
           -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sMINIFY_HTML=0
           --pre-js web/unpack.js --pre-js "$out/gen/host.js" --shell-file web/shell.html)
link_page() {
  local name=$1 flags=("${linkflags[@]}")
  shift
  local tmp=$out/tmp-$name
  mkdir -p "$tmp"
  em++ "${flags[@]}" "$@" -o "$tmp/$name.html" || return 1
  inline_page "$tmp/$name" >"$out/$name.html.tmp" && mv "$out/$name.html.tmp" "$out/$name.html"
  rm -rf "$tmp"
}
# Makes one self-contained file of emscripten's page, script and program:
# the script inline, the program gzip-compressed in base64 before it (the
# page unpacks it, web/unpack.js), which keeps the file about half the size
# of the program inlined as it is; the game's pages carry the report's
# program beside it in the same way.
inline_page() {
  local base=$1 script report_js=/dev/null report_wasm=/dev/null
  script=$(basename "$base").js
  if grep -q '</script' "$base.js"; then
    echo "web/build.sh: the script holds </script" >&2
    return 1
  fi
  gzip -9 -n -c "$base.wasm" | base64 -w0 >"$base.wasm.b64"
  if [ "$(basename "$base")" != contract ]; then
    report_js=$report_tmp/report.js report_wasm=$base.report.b64
    gzip -9 -n -c "$report_tmp/report.wasm" | base64 -w0 >"$report_wasm"
  fi
  awk -v script="$script" -v js="$base.js" -v wasm="$base.wasm.b64" \
      -v rjs="$report_js" -v rwasm="$report_wasm" '
    index($0, "src=\"" script "\"") {
      printf "<script>var swWasmGzip = \""
      while ((getline line < wasm) > 0) printf "%s", line
      print "\";</script>"
      if (rjs != "/dev/null") {
        printf "<script>var swReportWasmGzip = \""
        while ((getline line < rwasm) > 0) printf "%s", line
        print "\";"
        while ((getline line < rjs) > 0) print line; print "</script>"
      }
      print "<script>"; while ((getline line < js) > 0) print line; print "</script>"; next
    }
    { print }' "$base.html"
}
# Emscripten's file system with nothing else, for Node: the storage's test
# runs web/js/storage.js over it.
link_file_system() {
  em++ -O1 -x c /dev/null --no-entry -sENVIRONMENT=node -sSINGLE_FILE -sMODULARIZE \
    -sEXPORT_NAME=makeFileSystem -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS \
    -sNODEJS_CATCH_EXIT=0 -sNODEJS_CATCH_REJECTION=0 \
    -o "$out/file_system.cjs"
}
link_page shirewise "${common[@]}" "$delay_obj" &
link_page shirewise-evt "${common[@]}" "$event_obj" &
[ $with_tests = 1 ] && { link_page contract "${contract[@]}" && link_file_system; } &
wait %1 && wait %2
[ $with_tests = 1 ] && wait %3
rm -rf "$report_tmp"
ls -l "$out/shirewise.html" "$out/shirewise-evt.html" | awk '{print "built " $NF " (" $5 " bytes)"}'

# The folder for a web server: the page with its manifest named, the icons
# (a yellow plus on the game's blue) and the service worker, whose cache is
# named after the page's contents.
if [ $with_site = 1 ]; then
  site=$out/site
  mkdir -p "$site"
  sed 's|<!--MANIFEST-->|<link rel="manifest" href="manifest.webmanifest">|' "$out/shirewise.html" \
    >"$site/index.html"
  cp web/site/manifest.webmanifest "$site/"
  build_id=$(sha256sum "$site/index.html" | cut -c1-12)
  sed "s|@BUILD@|$build_id|" web/site/sw.js >"$site/sw.js"
  for px in 192 512; do
    bar=$((px * 3 / 16)) lo=$((px * 13 / 32)) hi=$((px * 19 / 32))
    convert -size "${px}x${px}" xc:'#0000aa' -fill '#ffff55' \
      -draw "rectangle $bar,$lo $((px - bar)),$hi" -draw "rectangle $lo,$bar $hi,$((px - bar))" \
      -strip -define png:exclude-chunks=date,time "$site/icon-$px.png"
  done
  echo "built $site (index.html, manifest.webmanifest, sw.js, icons)"
fi
