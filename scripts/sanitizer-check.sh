#!/usr/bin/env bash
# Builds the core tests (the UI-free library) and the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/, runs the tests there, and runs each
# fuzz target briefly (FUZZ_SECONDS, default 10). Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "sanitizer-check: clang++ not found, skipped."
  exit 0
fi
build=build-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANTA_BUILD_FUZZ=ON -DORVANTA_BUILD_BENCH=OFF -DORVANTA_BUILD_UI=OFF -DORVANTA_WERROR=OFF >/dev/null
cmake --build "$build" --parallel
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

seconds=${FUZZ_SECONDS:-10}
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  echo "sanitizer-check: fuzzing $name for ${seconds} s"
  if ! "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 >/dev/null 2>"$build/$name.log"; then
    tail -n 40 "$build/$name.log"
    exit 1
  fi
done
echo "sanitizer-check: passed"
