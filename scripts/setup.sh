# Sourced by ./run and ./test: installs missing Debian packages and builds into build/.
set -euo pipefail

QUORVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUORVEL_PACKAGES=(build-essential cmake pkg-config libgtest-dev libbenchmark-dev libcli11-dev libtomlplusplus-dev nlohmann-json3-dev
  libfreetype-dev zlib1g-dev fonts-liberation2 qpdf poppler-utils python3-fonttools qt6-base-dev locales
  lintian appstream desktop-file-utils strace gettext zbar-tools tesseract-ocr tesseract-ocr-eng)

quorvel_install() {
  local missing=()
  for p in "${QUORVEL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

# The tests check number formatting under a locale with a decimal comma.
quorvel_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 >&2
}

# quorvel_build DIR [cmake options...]: every target, or only those QUORVEL_TARGETS names.
quorvel_build() {
  local dir="$1"
  shift
  if [ ! -f "$QUORVEL_ROOT/$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake -S "$QUORVEL_ROOT" -B "$QUORVEL_ROOT/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >&2
  fi
  local targets=()
  for t in ${QUORVEL_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$QUORVEL_ROOT/$dir" -j"$(nproc)" "${targets[@]}" >&2
}

# quorvel_build_quietly DIR TARGET...: builds only the targets, its output kept in DIR/build.log
# and shown only when the build fails.
quorvel_build_quietly() {
  local dir="$1"
  shift
  mkdir -p "$QUORVEL_ROOT/$dir"
  echo "Building $* (output in $dir/build.log) ..." >&2
  if ! QUORVEL_TARGETS="$*" quorvel_build "$dir" >"$QUORVEL_ROOT/$dir/build.log" 2>&1; then
    tail -n 40 "$QUORVEL_ROOT/$dir/build.log" >&2
    echo "The build failed; its whole output is in $dir/build.log" >&2
    return 1
  fi
}
