#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orvanta need.
# Idempotent: packages already present are left alone, and the package lists are
# refreshed only when something is missing. Works as root or through sudo.
set -euo pipefail

packages=(
  # build tools
  g++ cmake ninja-build pkg-config
  # core libraries
  nlohmann-json3-dev libpcre2-dev libutf8proc-dev libsodium-dev
  libsqlite3-dev libpugixml-dev
  # user interface
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
  qtkeychain-qt6-dev libgl-dev
  fonts-roboto-unhinted fonts-materialdesignicons-webfont
  # a virtual screen for machines without a display, and real key and mouse input on it
  xvfb xauth xdotool
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev python3
  # the Windows host's tests: a mingw-w64 cross compiler and Wine to run them
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64 nsis
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are already installed."
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "install-deps: these packages are missing and neither root nor sudo is available:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

echo "install-deps: installing ${#missing[@]} missing package(s): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done."
