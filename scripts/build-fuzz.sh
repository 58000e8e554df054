#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers on) into build-fuzz/, and with --smoke runs each briefly.
# Usage: scripts/build-fuzz.sh [--smoke]
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "build-fuzz: clang++ not found, fuzz targets not built."
  exit 0
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANTA_BUILD_FUZZ=ON -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCH=OFF -DORVANTA_WERROR=OFF >/dev/null
cmake --build build-fuzz --parallel
if [ "${1:-}" = "--smoke" ]; then
  for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    echo "build-fuzz: $(basename "$target") for 10 s"
    "$target" -max_total_time=10 -max_len=4096 -timeout=10 >/dev/null 2>"build-fuzz/$(basename "$target").log" ||
      { tail -n 40 "build-fuzz/$(basename "$target").log"; exit 1; }
  done
fi
