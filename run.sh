#!/usr/bin/env bash
# Installs what is missing, builds Orvanta and starts it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=${ORVANTA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --parallel --target orvanta orvanta-tool

# Big banks and pictures fill hundreds of megabytes of fresh memory, and the page
# faults of touching it cost more than the work itself; with this, malloc asks the
# kernel for transparent huge pages (glibc 2.35 and later; older ones ignore it).
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting Orvanta on a virtual X screen (Xvfb, 1920x1080)."
  echo "run: nothing will appear on this machine's screen. Close it with Ctrl+C."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/orvanta" "$@"
fi
exec "$build_dir/orvanta" "$@"
