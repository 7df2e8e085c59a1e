# Shared by scripts/run and scripts/test: package installation and the build.
# shellcheck shell=bash
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Prints the packages of the named groups in scripts/deps.
deps_of() {
  local group
  for group in "$@"; do
    sed -n "s/^$group:[[:space:]]*//p" "$top/scripts/deps"
  done | tr ' ' '\n' | sed '/^$/d' | sort -u
}

# Installs whatever packages of the named groups are missing.
ensure_packages() {
  local missing=() pkg
  for pkg in $(deps_of "$@"); do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures and builds one CMake preset.
build_preset() {
  local preset=$1
  shift
  (cd "$top" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" "$@")
}
