# Sourced by the Windows build scripts: where the cross-built libraries live.
# The folder is named after the versions of Debian's packages they are built
# from, so an upgrade of any of them builds a fresh set.

# The Debian binary package whose source version each library is built at.
windows_deps_packages=(
  "qt6-base qt6-base-dev"
  "pcre2 libpcre2-dev"
  "libsodium libsodium-dev"
  "utf8proc libutf8proc-dev"
  "nlohmann-json3 nlohmann-json3-dev"
)

# Small libraries added later. They are built into the same folder, each once per
# version (a stamp names it), without a new folder and so without building Qt again.
windows_deps_extra_packages=(
  "sqlite3 libsqlite3-dev"
  "pugixml libpugixml-dev"
)

windows_deps_version() {
  local entry src bin
  for entry in "${windows_deps_packages[@]}" "${windows_deps_extra_packages[@]}"; do
    read -r src bin <<<"$entry"
    if [ "$src" = "$1" ]; then
      dpkg-query -W -f='${source:Version}' "$bin"
      return
    fi
  done
}

windows_deps_versions() {
  local entry src bin
  for entry in "${windows_deps_packages[@]}"; do
    read -r src bin <<<"$entry"
    echo "$src $(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || echo missing)"
  done
  x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null | sed 's/^/mingw-w64 g++ /'
}

windows_deps_prefix() {
  local root=${ORVANTA_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanta/windows-deps}
  echo "$root/$(windows_deps_versions | sha256sum | cut -c1-12)"
}

# True when every later library is built into the folder at its current version.
windows_deps_extras_built() {
  local prefix=$1 entry src bin
  for entry in "${windows_deps_extra_packages[@]}"; do
    read -r src bin <<<"$entry"
    [ -f "$prefix/.done-$src-$(windows_deps_version "$src")" ] || return 1
  done
}
