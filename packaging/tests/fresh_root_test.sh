#!/usr/bin/env bash
# The Debian packages on fresh Debian 12 roots, debootstrapped once (minbase
# bookworm) and copied for each step:
#   build:  scripts/package.sh in a root of its own, with the tests, in a
#           root that holds only the Build-Depends (and lintian);
#   again:  with --reproducible, beside the build a second one without the
#           tests in a copy of the build root taken before it built, in a
#           folder of another name and depth (the same packages installed,
#           only the folder differs): the packages of both are byte for byte
#           the same (reproducible_test.sh's comparison, with diffoscope's
#           account of a difference);
#   calc:   vellumbrix-calc installed alone: it solves, it brought in no Qt
#           and no X library, and purging it leaves none of its files;
#   window: vellumbrix installed alone with its Recommends: --version without
#           a display, the window as an ordinary user (on an Xvfb outside the
#           root, whose socket is bound into it), a saved value found again at
#           the next start in that user's copy, then `apt remove` leaves none
#           of its files and `apt purge` still finds it to purge.
# Each installed package's Installed-Size is checked against its files.
# Needs root and Debian's package repository; prints how long each step took
# and the processor time spent so far.
# Usage: packaging/tests/fresh_root_test.sh [--reproducible | folder holding the built .debs]
#        (without a folder, the packages are built in the build root)
set -euo pipefail
cd "$(dirname "$0")/../.."
source packaging/tests/same_debs.sh
[ "$(id -u)" -eq 0 ] || { echo "fresh_root_test: needs root (debootstrap, chroot)" >&2; exit 1; }
scripts/deps.sh debootstrap xvfb xauth xdotool
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
title="Vellumbrix for making DVD"
version=$(sed -n '1s/^vellumbrix (\([^)]*\)).*/\1/p' debian/changelog)

# The one helper of everything that drives real windows: the Xvfb below.
source app/tests/window/xvfb.sh

start=$SECONDS
# The processor seconds of the test's commands that have ended (user and
# system, from /proc: cutime and cstime, in clock ticks).
cpu_seconds() { awk -v tick="$(getconf CLK_TCK)" '{ print int(($16 + $17) / tick) }' "/proc/$$/stat"; }
step() { echo "== $(( SECONDS - start ))s, $(cpu_seconds) processor s: $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

reproducible=
if [ "${1:-}" = --reproducible ]; then
  reproducible=1
  shift
fi
debs=${1:-}
[ -z "$debs" ] || debs=$(realpath "$debs")
[ -z "$debs" ] || [ -z "$reproducible" ] || fail "--reproducible builds the packages itself: no folder"
work=$(mktemp -d)
roots=()
app_pid=
again_pid=
# Unmounts before removing, and removes nothing while a mount is left.
unmount_roots() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  # The second build is a session of its own: all of it ends here.
  if [ -n "$again_pid" ]; then
    kill -- "-$again_pid" 2>/dev/null || true
    wait "$again_pid" 2>/dev/null || true
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  for root in "${roots[@]}"; do
    for m in "$root/tmp/.X11-unix" "$root/dev/pts" "$root/dev" "$root/proc"; do
      if mountpoint -q "$m" 2>/dev/null; then umount "$m" || umount -l "$m" || true; fi
    done
  done
  if grep -qF " $work/" /proc/self/mounts; then
    echo "fresh_root_test: mounts left under $work; not removing it" >&2
  else
    rm -rf "$work"
  fi
}
at_exit unmount_roots

step "debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase bookworm "$work/pristine" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap"; }
chroot "$work/pristine" apt-get update -qq

# A fresh copy of the pristine root (or of the one named by the second
# argument), with /proc and /dev; sets $root. Only the root's own file
# system is copied, not what is mounted on it.
new_root() {
  root="$work/$1"
  cp -a --one-file-system "$work/${2:-pristine}" "$root"
  roots+=("$root")
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
}
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
# The packages' sizes in KiB as dpkg counts them: the installed packages' sum.
installed_kib() { in_root dpkg-query -W -f='${Installed-Size}\n' | awk '{ s += $1 } END { print s }'; }
# Installs the named .deb files of $debs into $root with apt, recommended
# packages too, and prints what apt says it fetches and takes.
apt_install() {
  local files=()
  for name in "$@"; do
    cp "$debs/$name" "$root/tmp/"
    files+=("./tmp/$name")
  done
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${files[@]}" \
    >"$work/install.log" 2>&1 || { tail -30 "$work/install.log" >&2; fail "apt install $*"; }
  grep -E '^(Need to get|After this operation)' "$work/install.log" || true
}
# Installed-Size as dpkg-gencontrol counts it: each file's KiB rounded up,
# one for every folder, link or other entry, and the package's control
# folder (DEBIAN) too: one, and its maintainer scripts (kept by dpkg in
# /var/lib/dpkg/info).
check_installed_size() {
  local package=$1 field counted
  field=$(in_root dpkg-query -W -f='${Installed-Size}' "$package")
  counted=$(in_root dpkg -L "$package" | while IFS= read -r path; do
    if [ -f "$root$path" ] && [ ! -L "$root$path" ]; then
      echo $(( ($(stat -c %s "$root$path") + 1023) / 1024 ))
    else
      echo 1
    fi
  done | awk '{ s += $1 } END { print s + 1 }')
  for script in preinst postinst prerm postrm; do
    script="$root/var/lib/dpkg/info/$package.$script"
    if [ -f "$script" ]; then counted=$(( counted + ($(stat -c %s "$script") + 1023) / 1024 )); fi
  done
  [ "$field" = "$counted" ] || fail "$package: Installed-Size $field, its files $counted KiB"
  echo "ok: $package Installed-Size $field KiB, as its files"
}
# The package's paths, each with its kind: d a folder, f anything else.
list_paths() {
  in_root dpkg -L "$1" | while IFS= read -r path; do
    if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then echo "d $path"; else echo "f $path"; fi
  done
}
# Every file and link of a list is gone, and every folder of the package's
# own; shared folders (/usr/share/icons/hicolor/16x16/apps, ...) stay.
check_gone() {
  local left=() kind path
  while read -r kind path; do
    if [ "$kind" = f ] && { [ -e "$root$path" ] || [ -L "$root$path" ]; }; then left+=("$path"); fi
    if [ "$kind" = d ] && [[ "$path" == *vellumbrix* ]] && [ -e "$root$path" ]; then left+=("$path"); fi
  done <"$1"
  [ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
  echo "ok: none of the $(wc -l <"$1") paths is left"
}

if [ -z "$debs" ]; then
  step "build: scripts/package.sh, installing the Build-Depends"
  new_root build
  # The checker first, so that what the build itself installs shows apart.
  before=$(installed_kib)
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    dpkg-dev lintian >"$work/lintian.log" 2>&1 || { tail -20 "$work/lintian.log" >&2; fail "lintian"; }
  checker=$(installed_kib)
  mkdir "$root/src"
  tar -c --exclude=./build --exclude=./.git --exclude='./obj-*' . | tar -x -C "$root/src"
  # What scripts/package.sh installs first, here before it so that the
  # second build's root is a copy with the same packages.
  in_root bash -c 'cd /src && scripts/deps.sh --build-depends' >"$work/build.log" 2>&1 ||
    { tail -40 "$work/build.log" >&2; fail "the Build-Depends in a fresh root"; }
  echo "installed: $(( ($(installed_kib) - checker) / 1024 )) MiB for the Build-Depends," \
    "$(( (checker - before) / 1024 )) MiB for dpkg-dev and lintian"
  if [ -n "$reproducible" ]; then
    build_root=$root
    # The downloaded packages are not needed again, nor copied.
    in_root apt-get clean
    new_root again build
    rm -rf "$root/src"
    again_src=/var/tmp/again/source
    again_out=/var/tmp/again/packages/bookworm
    mkdir -p "$root$again_src"
    tar -c -C "$build_root/src" . | tar -x -C "$root$again_src"
    step "again: scripts/package.sh without the tests, in $again_out/ of a copy of the build root"
    setsid chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
      DEB_BUILD_OPTIONS=nocheck bash -c "cd $again_src && scripts/package.sh --no-lintian $again_out" \
      >"$work/again.log" 2>&1 &
    again_pid=$!
    root=$build_root
  fi
  step "build: scripts/package.sh with the tests, in /out/ of the build root"
  in_root bash -c 'cd /src && scripts/package.sh /out' >>"$work/build.log" 2>&1 ||
    { tail -40 "$work/build.log" >&2; fail "the build root's build (with the tests, in /out/)"; }
  debs="$work/debs"
  mkdir "$debs"
  cp "$root"/out/*.deb "$debs/"
  ls "$debs"
  if [ -n "$reproducible" ]; then
    step "again: waiting for the second build, then the two compared"
    status=0
    wait "$again_pid" || status=$?
    again_pid=
    [ "$status" = 0 ] || { tail -40 "$work/again.log" >&2; fail "the second build (without the tests, in $again_out/)"; }
    same_debs "$debs" "$work/again$again_out"
  fi
fi
for name in vellumbrix vellumbrix-calc vellumbrix-dbgsym vellumbrix-calc-dbgsym; do
  [ -f "$debs/${name}_${version}_amd64.deb" ] || fail "no ${name}_${version}_amd64.deb in $debs"
done

step "calc: apt install ./vellumbrix-calc_${version}_amd64.deb alone"
new_root calc
apt_install "vellumbrix-calc_${version}_amd64.deb"
out=$(in_root vellumbrix-calc --audio 448 --time 7200 --size 4700MB)
grep -qx 'video=4697' <<<"$out" || fail "vellumbrix-calc printed: $out"
echo "$out" | head -2
graphical=$(in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' |
  grep -E '^(libqt|qt6-|libx11|libxcb|libwayland|libgl|fonts-)' || true)
[ -z "$graphical" ] || fail "vellumbrix-calc brought in: $graphical"
echo "ok: no Qt, X or Wayland library installed"
check_installed_size vellumbrix-calc
list_paths vellumbrix-calc >"$work/calc-files"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vellumbrix-calc >"$work/purge.log" 2>&1 ||
  { tail -20 "$work/purge.log" >&2; fail "apt purge vellumbrix-calc"; }
check_gone "$work/calc-files"

step "window: apt install ./vellumbrix_${version}_amd64.deb alone"
new_root window
apt_install "vellumbrix_${version}_amd64.deb"
for package in vellumbrix qt6-wayland fonts-ipafont-gothic; do
  in_root dpkg-query -W -f='${Status}\n' "$package" | grep -q 'install ok installed' ||
    fail "$package is not installed"
done
echo "ok: with qt6-wayland (recommended) and the Japanese font"
check_installed_size vellumbrix
list_paths vellumbrix >"$work/files"
in_root vellumbrix --version | grep -qx "vellumbrix (Vellumbrix) ${version%-*}" ||
  fail "vellumbrix --version without a display"

step "window: as an ordinary user"
in_root useradd --create-home --shell /bin/bash dvduser
start_xvfb
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
copy="$root/home/dvduser/.config/vellumbrix/Vellumbrix.INI"

# Starts `vellumbrix` as the user, sends it keys, waits for it to end.
run_window() {
  chroot --userspec=dvduser:dvduser "$root" /usr/bin/env -i PATH=/usr/bin:/bin \
    HOME=/home/dvduser USER=dvduser LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    vellumbrix >"$work/app.log" 2>&1 &
  app_pid=$!
  local window=
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "vellumbrix ended: $(cat "$work/app.log")"
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window: $(cat "$work/app.log")"
  local pid
  pid=$(xdotool getwindowpid "$window")
  [ "$(readlink "/proc/$pid/exe")" = "$root/usr/lib/vellumbrix/Vellumbrix.EXE" ] ||
    fail "the window is $(readlink "/proc/$pid/exe")"
  [ "$(stat -c %u "/proc/$pid")" = "$(stat -c %u "$root/home/dvduser")" ] ||
    fail "the window does not run as the user"
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers --delay 30 "$@"
  for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "vellumbrix did not end"
  wait "$app_pid" || fail "vellumbrix exited with $?: $(cat "$work/app.log")"
  app_pid=
}

# A size typed and taken in with Enter (the focus starts on the size's
# clear button; Tab: the KByte edit) goes into the user's copy.
run_window Tab 5 Return
grep -q $'^Size=5\r$' "$copy" || fail "the typed size is not in the user's copy"
[ ! -e "$root/usr/lib/vellumbrix/Vellumbrix.INI" ] || fail "a settings file beside the executable"
cp "$copy" "$work/expected"
# The next start opens with it: Enter takes the shown values in unchanged.
run_window Tab Return
cmp -s "$copy" "$work/expected" || { od -c "$copy" >&2; fail "the next start did not find the size"; }
echo "ok: the value saved is found at the next start"

step "window: apt remove vellumbrix, then apt purge vellumbrix"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q vellumbrix >"$work/remove.log" 2>&1 ||
  { tail -20 "$work/remove.log" >&2; fail "apt remove"; }
check_gone "$work/files"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vellumbrix >"$work/purge.log" 2>&1 ||
  { tail -20 "$work/purge.log" >&2; fail "apt purge after apt remove"; }
if in_root dpkg-query -W -f='${Status}\n' vellumbrix 2>/dev/null | grep -qv 'not-installed'; then
  fail "vellumbrix is still known to dpkg after purge: $(in_root dpkg-query -W -f='${Status}' vellumbrix)"
fi
echo "ok: purged"
step "done"
