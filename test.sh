#!/usr/bin/env bash
# Installs what is missing, builds Orvanta and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=${ORVANTA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_ASSERTIONS=ON
cmake --build "$build_dir" --parallel
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"

# The Win32 host and Windows Hello, cross-built with mingw-w64 and tested under Wine.
./scripts/windows-cross-check.sh
# The whole Windows program and its installer under Wine, where this machine has
# the cross-built libraries (scripts/build-windows-deps.sh builds them once).
./scripts/windows-program-check.sh

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of every fuzz target.
./scripts/sanitizer-check.sh
