# shellcheck shell=bash
# The program's version as the installer shows it: the ProductVersion string of
# the Windows version resource without its build part ("1.0.0+1" gives 1.0.0).
# Sourced by the installer's scripts; run from the repository's top folder.
orvanta_product_version() {
  local version
  version=$(sed -n 's/^ *VALUE "ProductVersion", "\([0-9][0-9.]*\).*/\1/p' \
    host/win32/resources/orvanta.rc)
  if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    echo "no ProductVersion of the form 1.2.3 in host/win32/resources/orvanta.rc" >&2
    return 1
  fi
  echo "$version"
}
