#!/usr/bin/env bash
# Builds the Windows installer with NSIS's makensis from the program folder that
# scripts/build-windows.sh gathers.
#   make-windows-installer.sh [PROGRAM_FOLDER] [OUTPUT]
# Defaults: build-windows/Orvanta and build-windows/orvanta-setup-<version>.exe,
# the version being the program's own (packaging/windows/product-version.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/windows/product-version.sh

version=$(orvanta_product_version)
program=${1:-build-windows/Orvanta}
output=${2:-build-windows/orvanta-setup-$version.exe}

if ! command -v makensis >/dev/null 2>&1; then
  echo "make-windows-installer: makensis not found; install NSIS (scripts/install-deps.sh)." >&2
  exit 1
fi
if [ ! -f "$program/orvanta.exe" ]; then
  echo "make-windows-installer: $program/orvanta.exe not found; build the program folder" \
    "first with scripts/build-windows.sh." >&2
  exit 1
fi
program=$(cd "$program" && pwd)
mkdir -p "$(dirname "$output")"
output="$(cd "$(dirname "$output")" && pwd)/$(basename "$output")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The uninstaller removes exactly the files installed: each file, then each
# folder, deepest first, and each only when empty.
nsis_path() {
  local path=${1//\$/\$\$}
  printf '%s' "${path//\//\\}"
}
list="$work/uninstall-list.nsh"
# shellcheck disable=SC2016 # $INSTDIR is NSIS's, not the shell's
{
  while IFS= read -r -d '' file; do
    if [[ $file == *'"'* || $file == *$'\n'* ]]; then
      echo "make-windows-installer: a file name Windows cannot hold: $file" >&2
      exit 1
    fi
    printf 'Delete "$INSTDIR\\%s"\n' "$(nsis_path "$file")"
  done < <(find "$program" -mindepth 1 \( -type f -o -type l \) -printf '%P\0' | sort -z)
  while IFS= read -r -d '' folder; do
    printf 'RMDir "$INSTDIR\\%s"\n' "$(nsis_path "$folder")"
  done < <(find "$program" -mindepth 1 -type d -printf '%P\0' | sort -rz)
} >"$list"

if ! makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPROGRAM_DIR="$program" \
  -DOUTFILE="$output" -DUNINSTALL_LIST="$list" "$PWD/packaging/windows/orvanta.nsi" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  echo "make-windows-installer: makensis failed." >&2
  exit 1
fi
echo "make-windows-installer: $output ($(du -h "$output" | cut -f1), $(stat -c %s "$output") bytes)"
