#!/usr/bin/env bash
# Cross-builds the Win32 host and the Windows Hello verifier with mingw-w64,
# against a test engine in place of Qt, into build-mingw/, and runs their test
# programs under Wine on a virtual X screen through ctest. Skipped when
# mingw-w64, Wine or Xvfb is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine xvfb-run; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "windows-cross-check: $tool not found, skipped."
    exit 0
  fi
done

build=build-mingw
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DORVANTA_WIN32_HOST_ONLY=ON -DORVANTA_WERROR=ON >/dev/null
cmake --build "$build" --parallel

# One Wine server for the whole run instead of one per program; the first
# test creates the prefix inside it.
export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
stop_wine() { timeout 60 wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
# Its output goes nowhere: it outlives this script's pipes otherwise.
wineserver -p >/dev/null 2>&1
xvfb-run -a -s "-screen 0 2560x1600x24" \
  ctest --test-dir "$build" --output-on-failure
echo "windows-cross-check: passed"
