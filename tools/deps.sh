#!/usr/bin/env bash
# Shared by tools/run and tools/test: make sure the Debian packages the build needs are present.
# Installs only what is missing; as a normal user prints the one apt-get line and stops.
set -euo pipefail

BRINDLE_PACKAGES=(
  g++ cmake make pkg-config
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev ca-certificates libstb-dev
  libsdl2-dev libsdl2-mixer-dev fonts-dejavu-core fonts-inter fonts-bebas-neue
)
BRINDLE_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libtsan2 xvfb xauth)
# The web build (tools/web): the compiler, what makes SQLite's single source and fetches the
# source packages; its tests drive the page in headless Chromium.
BRINDLE_WEB_PACKAGES=(emscripten nodejs dpkg-dev tcl gzip python3)
BRINDLE_WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium python3-pil)

# ensure_packages PKG... : installs the missing ones or exits 1 with the command to run.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    echo "missing packages; run:" >&2
    echo "sudo apt-get install ${missing[*]}"
    exit 1
  fi
}

# configure_and_build DIR [cmake args...]
configure_and_build() {
  local dir=$1; shift
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S "$BRINDLE_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
