#!/usr/bin/env bash
# Runs one Windows test program under Wine, in the Wine prefix given with
# --prefix (created on first use), after making the registry settings it needs:
#   run_in_wine.sh --prefix DIR [--reg KEY NAME DWORD]... [--unreg KEY NAME]... -- PROGRAM [ARG]...
# Needs an X display (DISPLAY) large enough for the windows under test; every
# Wine run is bounded by a timeout.
set -euo pipefail

prefix=
reg_adds=()
reg_deletes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=$2; shift 2 ;;
    --reg) reg_adds+=("$2" "$3" "$4"); shift 4 ;;
    --unreg) reg_deletes+=("$2" "$3"); shift 3 ;;
    --) shift; break ;;
    *) echo "run_in_wine: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "$prefix" ] || [ $# -eq 0 ]; then
  echo "usage: run_in_wine.sh --prefix DIR [--reg KEY NAME DWORD] [--unreg KEY NAME] -- PROGRAM [ARG]..." >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "run_in_wine: no X display; run under xvfb-run" >&2
  exit 2
fi

export WINEPREFIX=$prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No prompts for Wine's Mono and Gecko: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Creates the prefix when it is missing and starts Wine's services when they
# are not running, with their output going nowhere: they outlive this program
# and would otherwise hold its output open. Nor may they hold the lock.
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  timeout 300 wine wineboot >/dev/null 2>&1 9>&-
) 9>"$prefix.lock"

for ((i = 0; i < ${#reg_adds[@]}; i += 3)); do
  timeout 60 wine reg add "${reg_adds[i]}" /v "${reg_adds[i + 1]}" /t REG_DWORD \
    /d "${reg_adds[i + 2]}" /f >/dev/null
done
for ((i = 0; i < ${#reg_deletes[@]}; i += 2)); do
  # Deleting a value that is not there is fine.
  timeout 60 wine reg delete "${reg_deletes[i]}" /v "${reg_deletes[i + 1]}" /f >/dev/null 2>&1 || true
done

exec timeout 120 wine "$@"
