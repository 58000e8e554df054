#!/usr/bin/env bash
# Builds the core tests (the UI-free library) and the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/, warnings as errors, runs the tests there, and runs each
# fuzz target briefly (FUZZ_SECONDS, default 10) from its seeds in fuzz/corpus/<target>/ when
# there are any. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "sanitizer-check: clang++ not found, skipped."
  exit 0
fi
build=build-asan
# ORVANTA_WERROR is given explicitly so that a cache from an older run cannot turn it off.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANTA_BUILD_FUZZ=ON -DORVANTA_BUILD_BENCH=OFF -DORVANTA_BUILD_UI=OFF -DORVANTA_WERROR=ON >/dev/null
cmake --build "$build" --parallel
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

seconds=${FUZZ_SECONDS:-10}
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  # libFuzzer adds the inputs it finds to the first corpus folder it is given,
  # so it gets a scratch copy of the committed seeds: fuzz/corpus/ is only read.
  corpus=()
  if [ -d "fuzz/corpus/$name" ]; then
    scratch="$build/fuzz-corpus/$name"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    cp -R "fuzz/corpus/$name/." "$scratch/"
    corpus=("$scratch")
  fi
  echo "sanitizer-check: fuzzing $name for ${seconds} s"
  # A crashing input is written beside the log, not into the working folder.
  if ! "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -artifact_prefix="$build/$name-" ${corpus[@]+"${corpus[@]}"} >/dev/null 2>"$build/$name.log"; then
    tail -n 40 "$build/$name.log"
    exit 1
  fi
done
echo "sanitizer-check: passed"
