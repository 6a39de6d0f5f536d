#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the real-window checks and
# the lint need, when they are missing; with arguments, those packages
# instead; with --build-depends, what debian/control's Build-Depends lists
# (apt-get build-dep), and nothing more. Runs apt-get as root, or through sudo.
set -euo pipefail

default_packages=(
  cmake ninja-build g++ pkg-config   # build
  libgtest-dev libgmock-dev          # tests
  libbenchmark-dev time              # benchmarks
  libxcb-damage0-dev libxcb-xtest0-dev  # the key-to-paint benchmark (XTest and Damage)
  nlohmann-json3-dev                 # command-line solver's JSON output
  locales                            # the solver's test in a Japanese EUC-JP locale
  groff-base man-db                  # the solver's manual page check
  zsh                                # the solver's zsh completion check
  qt6-base-dev libgl-dev libxcb1-dev # the window (libxcb: the window manager's move)
  fonts-ipafont-gothic               # Japanese text in the window
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl xclip  # real-window checks
  qt6-wayland weston                 # the window under Wayland, and its check
  libsm-dev libice-dev               # the session manager of the window tests
  desktop-file-utils appstream librsvg2-bin  # desktop entry, metadata and icon checks
  libglib2.0-bin                     # gio launch, the desktop entry's launcher
  clang-format clang-tidy            # lint
  g++-mingw-w64-x86-64-posix wine wine64  # the Windows program, and the platform under Wine for the tests
  python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus xclip  # the differential window test
  acl                                # setfacl and getfacl: the settings file's access list kept by a save
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Missing packages and neither root nor sudo: run as root: $*" >&2
    exit 1
  fi
}
export DEBIAN_FRONTEND=noninteractive

if [ "${1:-}" = --build-depends ]; then
  cd "$(dirname "$0")/.."
  "$0" dpkg-dev
  if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    echo "Installing the Build-Depends of debian/control"
    as_root apt-get update -qq
    as_root apt-get build-dep -y -qq --no-install-recommends ./
  fi
  exit 0
fi

if [ $# -gt 0 ]; then
  packages=("$@")
else
  packages=("${default_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing Debian packages: ${missing[*]}"
as_root apt-get update -qq
as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
