#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test: a warning-clean build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
sw_install_deps
jobs=$(nproc)

echo "== layers: every include points down"
scripts/check_layers.sh

echo "== licence: every source file names it"
scripts/check_licence.sh

echo "== style: every C++ file as clang-format makes it"
scripts/check_format.sh

echo "== build and test"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHIREWISE_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure | tee build/test/ctest.log

echo "== the page: build it with emscripten, test it in headless Chromium"
mkdir -p build/web
if command -v em++ >/dev/null 2>&1 || [ "$(id -u)" -eq 0 ]; then
  SW_WEB_WERROR=1 SW_WEB_NATIVE_BUILD=build/test web/build.sh --tests
  tests/web/run.sh build/test/tests/web 2>&1 | tee build/web/tests.log
else
  echo "page tests: SKIPPED: no emscripten to build the page (apt-get install emscripten)" | tee build/web/tests.log
fi

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHIREWISE_WERROR=ON -DSHIREWISE_SANITIZE=ON \
      -DSHIREWISE_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure | tee build/asan/ctest.log

echo "== fuzz the hall-of-fame loader for 30 seconds (clang, libFuzzer)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSHIREWISE_FUZZ=ON -DSHIREWISE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_halloffame fuzz_keydecode
mkdir -p build/fuzz/corpus build/fuzz/corpus-keydecode
build/fuzz/tests/fuzz/fuzz_halloffame -max_total_time=30 -max_len=1024 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ build/fuzz/corpus 2>&1 | tail -n 12

echo "== fuzz the terminal's key decoder for 20 seconds: bytes in pieces at random moments"
build/fuzz/tests/fuzz/fuzz_keydecode -max_total_time=20 -max_len=512 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ build/fuzz/corpus-keydecode 2>&1 | tail -n 12

echo "== fuzz the practice log reader for 20 seconds (clang, libFuzzer)"
cmake --build build/fuzz -j "$jobs" --target fuzz_practice_csv
mkdir -p build/fuzz/practice_corpus
printf '%s\r\n' "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,mistake" \
  "2027-01-15T13:30:00+05:30,1,-,10-99,,52,17,35,45,0,1,12.3,2,412,borrow forgotten" \
  >build/fuzz/practice_corpus/seed.csv
build/fuzz/tests/fuzz/fuzz_practice_csv -max_total_time=20 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ build/fuzz/practice_corpus 2>&1 | tail -n 12

# One closing line for both test runs (a failing run has stopped the script already).
count() { sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$1" | tail -n 1; }
skipped() { grep -c '(Skipped)' "$1" || true; }
total=$(( $(count build/test/ctest.log) + $(count build/asan/ctest.log) ))
skips=$(( $(skipped build/test/ctest.log) + $(skipped build/asan/ctest.log) ))
# The page's tests (node's test runner): its count, or one skip when they could not run.
web_passed=$(awk '/^ℹ pass [0-9]+$/ { n += $3 } END { print n + 0 }' build/web/tests.log)
if grep -q '^page tests: SKIPPED' build/web/tests.log; then skips=$(( skips + 1 )); fi
total=$(( total + ${web_passed:-0} ))
echo "tests: $(( total - skips )) passed, 0 failed, $skips skipped"
