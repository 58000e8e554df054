#!/usr/bin/env bash
# Regenerates samples/every-question-type.exam: builds the sample maker and runs it
# with the bundled fonts.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${ORVANTA_BUILD_DIR:-build}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target orvanta-make-sample orvanta_fonts
QT_QPA_PLATFORM=offscreen "$build_dir/orvanta-make-sample" samples/every-question-type.exam \
  "$build_dir/data/fonts"
