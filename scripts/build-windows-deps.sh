#!/usr/bin/env bash
# Cross-builds, with mingw-w64 (POSIX threads), every library the Windows program
# links: Qt 6 qtbase, PCRE2, libsodium, utf8proc, nlohmann json, SQLite and pugixml, from Debian's
# own source packages at the versions the Linux build uses. (The keychain needs
# no library there: the program speaks to the Credential Manager itself.)
#
# The result goes to a cache folder outside the work tree, named after those
# versions, so it is built once per machine and reused by every checkout:
#   ${ORVANTA_WINDOWS_DEPS:-~/.cache/orvanta/windows-deps}/<key>/
# Prints the folder on its last line. Safe to run again: a finished cache is
# left alone, and an interrupted build goes on (Qt) or starts that library over.
# Debian's Qt source leaves out the Wacom tablet header, so Qt is built without
# tablet events, which Orvanta does not use.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-deps-key.sh

jobs=${ORVANTA_JOBS:-$(nproc)}
prefix=$(windows_deps_prefix)
if [ -f "$prefix/.complete" ] && windows_deps_extras_built "$prefix"; then
  echo "build-windows-deps: already built."
  echo "$prefix"
  exit 0
fi

./scripts/install-deps.sh
need=(dpkg-dev autoconf automake libtool tcl)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# The source packages come from the same suites as the binary ones.
src_list=/etc/apt/sources.list.d/orvanta-deb-src.sources
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

work="$prefix.work"
mkdir -p "$prefix" "$work"
toolchain="$work/toolchain.cmake"
# The libraries use the compiler's run-time DLLs (libstdc++, libgcc, winpthread),
# which ship beside the program, so that every DLL shares one C++ run time.
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "$prefix")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# fetch <source package>: unpacks it under $work/src and prints its folder.
fetch() {
  local pkg=$1 dir
  mkdir -p "$work/src"
  dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -n 1)
  if [ -z "$dir" ]; then
    # The exact version first; a mirror that lacks its files is passed over for
    # the same version from another suite, then for the same upstream release.
    local want version upstream
    want=$(windows_deps_version "$pkg")
    upstream=${want%-*}
    for version in "$want" $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -ru); do
      [ "${version%-*}" = "$upstream" ] || continue
      for suite in "" -t\ bookworm; do
        # shellcheck disable=SC2086
        if (cd "$work/src" && apt-get source -q $suite "$pkg=$version" >&2); then
          break 2
        fi
      done
    done
    dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -n 1)
  fi
  [ -n "$dir" ] || { echo "build-windows-deps: cannot fetch the source of $pkg" >&2; exit 1; }
  echo "$dir"
}

started=$(date +%s)
step() { echo "build-windows-deps: $* ($(($(date +%s) - started)) s)"; }

# cmake_library NAME SOURCE_PACKAGE [CMAKE OPTIONS...]: configures, builds and
# installs one CMake-built library into the cache, once.
cmake_library() {
  local name=$1 package=$2 src
  shift 2
  [ -f "$prefix/.done-$name" ] && return
  step "$name"
  src=$(fetch "$package")
  rm -rf "$work/build-$name"
  cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$work/build-$name" --parallel "$jobs" >/dev/null
  cmake --install "$work/build-$name" >/dev/null
  touch "$prefix/.done-$name"
}

# nlohmann json: headers only.
cmake_library json nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
# PCRE2: 8-bit only, with JIT.
cmake_library pcre2 pcre2 -DBUILD_SHARED_LIBS=ON -DBUILD_STATIC_LIBS=OFF \
  -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF \
  -DPCRE2_SUPPORT_JIT=ON -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF
cmake_library utf8proc utf8proc -DBUILD_SHARED_LIBS=ON

# ---- libsodium (autotools)
if [ ! -f "$prefix/.done-sodium" ]; then
  step "libsodium"
  src=$(fetch libsodium)
  rm -rf "$work/build-sodium"
  mkdir -p "$work/build-sodium"
  [ -x "$src/configure" ] || (cd "$src" && ./autogen.sh -s >/dev/null 2>&1 || autoreconf -fi >/dev/null)
  (cd "$work/build-sodium" &&
    "$src/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-static \
      --enable-shared CC=x86_64-w64-mingw32-gcc-posix >/dev/null &&
    make -j"$jobs" >/dev/null && make install >/dev/null)
  touch "$prefix/.done-sodium"
fi

# ---- Qt 6 qtbase: only what the program uses
if [ ! -f "$prefix/.done-qtbase" ]; then
  step "Qt qtbase (the long one)"
  src=$(fetch qt6-base)
  # Kept when interrupted: a second run goes on where the first stopped.
  cmake -S "$src" -B "$work/build-qtbase" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF \
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_png=ON -DFEATURE_jpeg=ON \
    -DFEATURE_gif=ON -DFEATURE_ico=ON -DFEATURE_concurrent=ON -DFEATURE_testlib=ON \
    -DFEATURE_widgets=ON -DFEATURE_gui=ON \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_accessibility=ON >"$work/qtbase-configure.log" 2>&1 ||
    { tail -n 40 "$work/qtbase-configure.log"; exit 1; }
  cmake --build "$work/build-qtbase" --parallel "$jobs" >"$work/qtbase-build.log" 2>&1 ||
    { tail -n 40 "$work/qtbase-build.log"; exit 1; }
  cmake --install "$work/build-qtbase" >/dev/null
  touch "$prefix/.done-qtbase"
fi

# ---- the later, small libraries: each once per version
sqlite_stamp="$prefix/.done-sqlite3-$(windows_deps_version sqlite3)"
if [ ! -f "$sqlite_stamp" ]; then
  step "SQLite"
  src=$(fetch sqlite3)
  # The one-file amalgamation is generated by the source tree's own tools on
  # this machine, then compiled into a DLL.
  rm -rf "$work/build-sqlite3"
  mkdir -p "$work/build-sqlite3"
  (cd "$work/build-sqlite3" && "$src/configure" --disable-tcl --disable-readline >/dev/null &&
    make sqlite3.c >/dev/null)
  (cd "$work/build-sqlite3" &&
    x86_64-w64-mingw32-gcc-posix -O2 -shared -o libsqlite3-0.dll sqlite3.c \
      -DSQLITE_API='__declspec(dllexport)' -DSQLITE_THREADSAFE=1 -DSQLITE_DQS=0 \
      -Wl,--out-implib,libsqlite3.dll.a)
  mkdir -p "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
  cp "$work/build-sqlite3/libsqlite3-0.dll" "$prefix/bin/"
  cp "$work/build-sqlite3/libsqlite3.dll.a" "$prefix/lib/"
  cp "$work/build-sqlite3/sqlite3.h" "$work/build-sqlite3/sqlite3ext.h" "$prefix/include/"
  sqlite_version=$(windows_deps_version sqlite3)
  {
    echo "prefix=$prefix"
    echo 'libdir=${prefix}/lib'
    echo 'includedir=${prefix}/include'
    echo
    echo 'Name: SQLite'
    echo 'Description: SQL database engine'
    echo "Version: ${sqlite_version%%-*}"
    echo 'Libs: -L${libdir} -lsqlite3'
    echo 'Cflags: -I${includedir}'
  } >"$prefix/lib/pkgconfig/sqlite3.pc"
  touch "$sqlite_stamp"
fi
pugixml_stamp="$prefix/.done-pugixml-$(windows_deps_version pugixml)"
if [ ! -f "$pugixml_stamp" ]; then
  rm -f "$prefix/.done-pugixml"
  cmake_library pugixml pugixml -DBUILD_SHARED_LIBS=ON -DPUGIXML_BUILD_TESTS=OFF
  touch "$pugixml_stamp"
fi

windows_deps_versions >"$prefix/versions.txt"
touch "$prefix/.complete"
step "done, $(du -sh "$prefix" | cut -f1) in the cache"
rm -rf "$work"
echo "$prefix"
