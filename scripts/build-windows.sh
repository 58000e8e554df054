#!/usr/bin/env bash
# Cross-builds the whole Windows program with mingw-w64 against the libraries of
# scripts/build-windows-deps.sh, and gathers it into one folder that runs as it
# stands: build-windows/Orvanta/ (orvanta.exe, data/app.dll, the plug-in DLLs,
# the Qt DLLs and plug-ins it loads, the compiler's run-time DLLs, assets and
# fonts). Exits with 3 when the libraries are not built yet.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-deps-key.sh

prefix=$(windows_deps_prefix)
if [ -f "$prefix/.complete" ] && ! windows_deps_extras_built "$prefix"; then
  # Only the later, small libraries are missing: a minute or two.
  ./scripts/build-windows-deps.sh >/dev/null
fi
if [ ! -f "$prefix/.complete" ]; then
  echo "build-windows: the Windows libraries are not built on this machine; build them once" \
    "with ./scripts/build-windows-deps.sh (about half an hour on 2 cores)."
  exit 3
fi

build=${ORVANTA_WINDOWS_BUILD_DIR:-build-windows}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-qt.cmake -DORVANTA_WINDOWS_PREFIX="$prefix" \
  -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel --target orvanta orvanta_app

out="$build/Orvanta"
rm -rf "$out"
mkdir -p "$out/data" "$out/platforms" "$out/imageformats" "$out/styles"
cp "$build/orvanta.exe" "$out/"
cp "$build"/liborvanta_*_plugin.dll "$out/"
cp "$build/data/app.dll" "$out/data/"
cp -r "$build/data/fonts" "$build/data/app_assets" "$out/data/"
qt_plugins="$prefix/plugins"
cp "$qt_plugins/platforms/qwindows.dll" "$out/platforms/"
for format in qjpeg qgif qico; do
  [ -f "$qt_plugins/imageformats/$format.dll" ] && cp "$qt_plugins/imageformats/$format.dll" "$out/imageformats/"
done
[ -f "$qt_plugins/styles/qwindowsvistastyle.dll" ] && cp "$qt_plugins/styles/qwindowsvistastyle.dll" "$out/styles/"

# Every DLL a file imports that is not part of Windows, found in the libraries'
# folder or the compiler's, goes beside the program; then the same for those.
search=("$prefix/bin" "$prefix/lib"
  "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
  /usr/x86_64-w64-mingw32/lib)
declare -A placed=()
queue=("$out"/*.exe "$out"/*.dll "$out"/data/*.dll "$out"/platforms/*.dll
  "$out"/imageformats/*.dll "$out"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  [ -f "$file" ] || continue
  while read -r dll; do
    key=${dll,,}
    [ -n "${placed[$key]:-}" ] && continue
    placed[$key]=1
    [ -f "$out/$dll" ] && continue
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$out/"
        queue+=("$out/$dll")
        break
      fi
    done
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
# Symbols are for debugging the build, not for shipping: less than half the size.
find "$out" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
echo "build-windows: $out ($(du -sh "$out" | cut -f1)), orvanta.exe $(stat -c %s "$out/orvanta.exe") bytes"
