#!/usr/bin/env bash
# The whole Windows program, when this machine has its cross-built libraries:
# builds it (scripts/build-windows.sh), drives it under Wine through its real
# window (tests/ui/wine), then builds the installer and checks it under Wine.
# Without the libraries it prints how to build them and passes: building them
# takes about half an hour, more than a fresh machine's test run may spend.
# Usage: windows-program-check.sh [SCREENSHOT_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-deps-key.sh

if [ ! -f "$(windows_deps_prefix)/.complete" ]; then
  echo "windows-program-check: skipped; the Windows libraries are not built here (run ./scripts/build-windows-deps.sh once, about half an hour)."
  exit 0
fi
for tool in wine xdotool Xvfb; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "windows-program-check: $tool not found, skipped."
    exit 0
  fi
done

./scripts/build-windows.sh
build=${ORVANTA_WINDOWS_BUILD_DIR:-build-windows}
linux_build=${ORVANTA_BUILD_DIR:-build}
python3 tests/ui/wine/windows_program_test.py "$build/Orvanta" \
  "$linux_build/tests/x_screen_grab" samples ${1:+"$1"}

if [ -x scripts/make-windows-installer.sh ] && [ -x scripts/windows-installer-check.sh ]; then
  ./scripts/make-windows-installer.sh "$build/Orvanta" "$build/orvanta-setup-1.0.0.exe"
  ./scripts/windows-installer-check.sh "$build/orvanta-setup-1.0.0.exe" "$build/Orvanta"
fi
echo "windows-program-check: passed"
