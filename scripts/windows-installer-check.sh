#!/usr/bin/env bash
# Installs Orvanta with its Windows installer under Wine and removes it again,
# in a Wine prefix of its own on a virtual X screen:
#   windows-installer-check.sh [INSTALLER] [PROGRAM_FOLDER]
# Defaults: build-windows/orvanta-setup-<version>.exe, and the folder it was
# built from, build-windows/Orvanta, whose files the installed ones must match.
# Skipped when makensis, Wine or the installer is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/windows/product-version.sh

version=$(orvanta_product_version)
installer=${1:-build-windows/orvanta-setup-$version.exe}
program=${2:-build-windows/Orvanta}

skip() {
  echo "windows-installer-check: skipped ($1)"
  exit 0
}
for tool in makensis wine wineboot wineserver winepath Xvfb xdotool iconv python3; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool not found"
done
[ -f "$installer" ] || skip "no installer at $installer; scripts/make-windows-installer.sh builds it"

fail() {
  echo "windows-installer-check: FAILED: $*" >&2
  exit 1
}
[ -f "$program/orvanta.exe" ] || fail "no program folder at $program to compare the installed files with"
installer=$(cd "$(dirname "$installer")" && pwd)/$(basename "$installer")
program=$(cd "$program" && pwd)
echo "windows-installer-check: $installer ($(du -h "$installer" | cut -f1), $(stat -c %s "$installer") bytes)"

work=$(mktemp -d /tmp/orvanta-installer-check.XXXXXX)
xvfb_pid=
cleanup() {
  timeout 60 wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Non-ASCII folder names go to and from Wine as UTF-8.
export LC_ALL=C.UTF-8
# Wine hands the environment on: the program finds its data and settings in
# the new prefix's own folders, and runs until its window is closed.
unset ORVANTA_DATA_DIR ORVANTA_CONFIG ORVANTA_EXIT_AFTER_FIRST_FRAME
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
# One Wine server for the whole run; its output goes nowhere, as it outlives
# this script's pipes otherwise.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
wineboot -i >/dev/null 2>&1 || fail "wineboot could not create the Wine prefix"

windows_variable() { wine cmd /c echo "%$1%" | tr -d '\r\n'; }
unix_path() { winepath -u "$1" 2>/dev/null; }

# NSIS reads /D= and _?= only as the last argument and unquoted, to the end of
# the command line; Wine quotes an argument holding spaces, so the folder is
# passed as words.
run_windows() { # PROGRAM SWITCHES... [/D=FOLDER or _?=FOLDER]
  local program=$1 last=${*: -1} words
  read -ra words <<<"$last"
  wine "$program" "${@:2:$#-2}" "${words[@]}"
}

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta'
# The values of the Uninstall entry under HKCU or HKLM, as NAME=VALUE lines;
# fails when there is no entry.
entry_values() {
  rm -f "$work/entry.reg"
  wine reg export "$1\\$uninstall_key" "$work/entry.reg" /y >/dev/null 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
    sed -n 's/^"\([^"]*\)"="\(.*\)"$/\1=\2/p; s/^"\([^"]*\)"=dword:\(.*\)$/\1=0x\2/p' |
    sed 's/\\\\/\\/g; s/\\"/"/g'
}
entry_value() { # ROOT NAME
  entry_values "$1" | sed -n "s/^$2=//p"
}
has_entry() { entry_values "$1" >/dev/null; }

appdata=$(windows_variable APPDATA)
local_appdata=$(windows_variable LOCALAPPDATA)
program_files=$(windows_variable ProgramFiles)
program_data=$(windows_variable ProgramData)
user_shortcut="$(unix_path "$appdata")/Microsoft/Windows/Start Menu/Programs/Orvanta.lnk"
common_shortcut="$(unix_path "$program_data")/Microsoft/Windows/Start Menu/Programs/Orvanta.lnk"

# Everything of the program folder, byte for byte, and the uninstaller; a
# shortcut naming orvanta.exe and the folder to start in; an Uninstall entry
# under ROOT naming the folder.
check_installed() { # ROOT FOLDER SHORTCUT
  local root=$1 folder=$2 shortcut=$3 dir
  dir=$(unix_path "$folder")
  [ -d "$dir" ] || fail "$folder was not created"
  diff <(cd "$program" && { find . -mindepth 1 ! -type d; echo ./uninstall.exe; } | sort) \
    <(cd "$dir" && find . -mindepth 1 ! -type d | sort) >"$work/diff" ||
    fail "the files in $folder differ from $program (< missing, > extra):
$(cat "$work/diff")"
  find "$program" -mindepth 1 ! -type d -printf '%P\0' | while IFS= read -r -d '' file; do
    cmp -s "$program/$file" "$dir/$file" || fail "$folder\\$file differs from $program/$file"
  done
  [ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
  python3 - "$shortcut" "$folder" <<'EOF' || fail "the shortcut $shortcut does not start $folder\\orvanta.exe in $folder"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if all(s.encode("utf-16-le") in data for s in (sys.argv[2], "orvanta.exe")) else 1)
EOF

  has_entry "$root" || fail "no Uninstall entry under $root"
  local name expected actual
  while IFS='|' read -r name expected; do
    actual=$(entry_value "$root" "$name")
    [ "$actual" = "$expected" ] ||
      fail "Uninstall entry under $root: $name is '$actual', not '$expected'"
  done <<EOF
DisplayName|Orvanta
DisplayVersion|$version
Publisher|Orvanta
DisplayIcon|$folder\\orvanta.exe
InstallLocation|$folder
UninstallString|"$folder\\uninstall.exe"
QuietUninstallString|"$folder\\uninstall.exe" /S
EOF
  # In kilobytes, as Windows reads it: the installed files' size.
  local size expected_size
  size=$(($(entry_value "$root" EstimatedSize)))
  expected_size=$(($(du -s --apparent-size -B1 "$dir" | cut -f1) / 1024))
  if [ "$size" -lt $((expected_size * 9 / 10)) ] || [ "$size" -gt $((expected_size * 11 / 10 + 1)) ]; then
    fail "Uninstall entry under $root: EstimatedSize is $size KB, the folder holds $expected_size KB"
  fi
}

install() { # SWITCHES... [/D=FOLDER]
  local started code
  started=$(date +%s%N)
  code=0
  if [[ ${*: -1} == /D=* ]]; then
    run_windows "$installer" /S "$@" || code=$?
  else
    wine "$installer" /S "$@" || code=$?
  fi
  [ "$code" -eq 0 ] || fail "the silent install ($*) ended with exit code $code"
  echo "  silent install ($*): $((($(date +%s%N) - started) / 1000000)) ms"
}

# Runs a copy of FOLDER's uninstaller with _?=FOLDER, which makes it work on
# FOLDER from where it is and return when done, with its exit code.
uninstall_and_wait() { # FOLDER
  mkdir -p "$work/uninstaller"
  cp "$(unix_path "$1")/uninstall.exe" "$work/uninstaller/"
  run_windows "$work/uninstaller/uninstall.exe" /S "_?=$1"
}

check_removed() { # FOLDER
  [ ! -e "$(unix_path "$1")" ] || fail "$1 is still there after uninstalling:
$(cd "$(unix_path "$1")" && find . | head -20)"
}

# 1. Per user into the default folder.
echo "windows-installer-check: per-user install"
first="$local_appdata\\Programs\\Orvanta"
install
check_installed HKCU "$first" "$user_shortcut"
! has_entry HKLM || fail "a per-user install wrote an Uninstall entry under HKLM"

# 2. The program starts from there; while it runs, neither the installer nor
# the uninstaller touches its files.
if [ ! -f "$program/data/app.dll" ]; then
  echo "windows-installer-check: starting the program skipped ($program holds no data/app.dll: a stand-in)"
else
  echo "windows-installer-check: starting the installed program"
  (
    code=0
    wine "$first\\orvanta.exe" >"$work/program.log" 2>&1 || code=$?
    echo "$code" >"$work/program.exit"
  ) &
  window=
  started=$(date +%s)
  for _ in $(seq 60); do
    # The main window, not a message box of the same title.
    for candidate in $(xdotool search --onlyvisible --name '^orvanta$' 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$candidate" | sed -n 's/^WIDTH=//p')
      if [ "${width:-0}" -ge 640 ]; then
        window=$candidate
      fi
    done
    [ -n "$window" ] && break
    [ -f "$work/program.exit" ] && break
    sleep 1
  done
  [ -n "$window" ] || fail "no Orvanta window within 60 s of starting $first\\orvanta.exe:
$(cat "$work/program.log")"
  shown_after=$(($(date +%s) - started))
  # Still running a moment later, with no message box of its own: it came up.
  sleep 3
  [ ! -f "$work/program.exit" ] || fail "the program ended with exit code $(cat "$work/program.exit") after showing its window:
$(cat "$work/program.log")"
  for candidate in $(xdotool search --onlyvisible --name '^orvanta$' 2>/dev/null); do
    [ "$candidate" = "$window" ] ||
      fail "the program shows a second window, a message box: $(cat "$work/program.log")"
  done
  echo "  window up after $shown_after s"

  code=0
  wine "$installer" /S >/dev/null 2>&1 || code=$?
  [ "$code" -eq 2 ] || fail "a silent install over the running program ended with exit code $code, not 2"
  code=0
  uninstall_and_wait "$first" || code=$?
  [ "$code" -eq 2 ] || fail "a silent uninstall of the running program ended with exit code $code, not 2"
  check_installed HKCU "$first" "$user_shortcut"

  xdotool windowfocus --sync "$window" key alt+F4 || true
  for _ in $(seq 30); do
    [ -f "$work/program.exit" ] && break
    sleep 1
  done
  if [ ! -f "$work/program.exit" ]; then
    wineserver -k
    fail "the program did not end within 30 s of closing its window"
  fi
  [ "$(cat "$work/program.exit")" = 0 ] ||
    fail "the program ended with exit code $(cat "$work/program.exit"):
$(cat "$work/program.log")"
  echo "  closed"
fi

# 3. Per user again, into a folder with spaces and characters outside any code
# page: the entry and the shortcut now name that folder.
echo "windows-installer-check: per-user install into a folder of another name"
second="$program_files\\Orvanta Prüfung Ω"
install "/D=$second"
check_installed HKCU "$second" "$user_shortcut"

# 4. The first folder's uninstaller removes that folder only: the entry and
# the shortcut belong to the second.
echo "windows-installer-check: uninstalling the first"
code=0
uninstall_and_wait "$first" || code=$?
[ "$code" -eq 0 ] || fail "uninstalling $first ended with exit code $code"
check_removed "$first"
[ "$(entry_value HKCU InstallLocation)" = "$second" ] ||
  fail "uninstalling $first changed the Uninstall entry of $second"
[ -f "$user_shortcut" ] || fail "uninstalling $first removed the shortcut to $second"

# 5. The registered quiet uninstall, as Windows runs it, keeps the user's data.
# The uninstaller returns at once and finishes from a copy of itself, so the
# check waits for the entry, the last thing it removes, to go.
echo "windows-installer-check: uninstalling the second as Windows does"
data_dir=$(unix_path "$appdata")/Orvanta
mkdir -p "$data_dir"
echo '{"examTextSize": 2}' >"$data_dir/preferences.json"
cp "$data_dir/preferences.json" "$work/preferences.json"
quiet=$(entry_value HKCU QuietUninstallString)
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString '$quiet' is not a quoted program and switches"
read -ra switches <<<"${BASH_REMATCH[2]}"
wine "${BASH_REMATCH[1]}" "${switches[@]}" || fail "'$quiet' failed with exit code $?"
for _ in $(seq 60); do
  has_entry HKCU || break
  sleep 1
done
! has_entry HKCU || fail "the Uninstall entry is still there 60 s after '$quiet'"
check_removed "$second"
[ ! -e "$user_shortcut" ] || fail "the shortcut is still there after uninstalling"
cmp -s "$work/preferences.json" "$data_dir/preferences.json" ||
  fail "uninstalling changed or removed $appdata\\Orvanta\\preferences.json"

# 6. Per machine: Program Files, HKLM and the Start menu of all users; the
# uninstaller finds the mode from where it is.
echo "windows-installer-check: per-machine install"
machine="$program_files\\Orvanta"
install /AllUsers
check_installed HKLM "$machine" "$common_shortcut"
! has_entry HKCU || fail "a per-machine install wrote an Uninstall entry under HKCU"
code=0
uninstall_and_wait "$machine" || code=$?
[ "$code" -eq 0 ] || fail "uninstalling $machine ended with exit code $code"
check_removed "$machine"
! has_entry HKLM || fail "the Uninstall entry under HKLM is still there after uninstalling"
[ ! -e "$common_shortcut" ] || fail "the all-users shortcut is still there after uninstalling"

echo "windows-installer-check: passed"
