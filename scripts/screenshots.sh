#!/usr/bin/env bash
# Renders the sign-in screen and every built page at 1366x768 and 1920x1080,
# with the sample question bank and the sample exam, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${ORVANTA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --parallel --target orvanta-screenshots
QT_QPA_PLATFORM=offscreen "$build_dir/orvanta-screenshots" docs/screenshots \
  "$build_dir/data/fonts" assets/logo.png samples/networking-basics.txt \
  samples/every-question-type.exam samples/mixed-layouts.txt
