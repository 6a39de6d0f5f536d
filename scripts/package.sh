#!/usr/bin/env bash
# Builds the Debian packages from debian/ with dpkg-buildpackage into
# build/package or the folder given: the source package (.dsc, with the
# upstream tarball made from the tree) and the binary packages vellumbrix
# (the window), vellumbrix-calc (the command line) and their -dbgsym
# packages. First installs what debian/control's Build-Depends lists and
# nothing more (apt-get build-dep), and lintian; then builds in a copy of
# the tree, <folder>/vellumbrix-<version>, since dpkg-buildpackage writes
# beside the folder it builds; then checks it all with lintian --pedantic,
# but with --no-lintian: for a build that is only compared, byte for byte,
# with one that was checked (lintian would find the same).
# Usage: scripts/package.sh [--no-lintian] [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
lintian=lintian
if [ "${1:-}" = --no-lintian ]; then
  lintian=
  shift
fi
out=$(realpath -m "${1:-build/package}")
scripts/deps.sh dpkg-dev $lintian
scripts/deps.sh --build-depends

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
tree="$out/vellumbrix-$upstream"
# The tree's files: git's, tracked or not ignored, in a checkout; otherwise
# every file but the builds'.
tree_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done
  else
    find . \( -path ./build -o -path ./.git -o -path './obj-*' \) -prune -o ! -type d -print0
  fi
}
rm -rf "$tree"
mkdir -p "$tree"
tree_files | tar -c --null -T - | tar -x -C "$tree"
# The upstream tarball of the source package: the tree without debian/, in
# a fixed order with the changelog's time, so that it too is the same at
# every build.
epoch=$(dpkg-parsechangelog -S Timestamp)
(cd "$out" && tar -c --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --exclude="vellumbrix-$upstream/debian" "vellumbrix-$upstream" | xz -9 >"vellumbrix_$upstream.orig.tar.xz")
(cd "$tree" && dpkg-buildpackage -us -uc -jauto)
changes="$out/vellumbrix_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).changes"
if [ -n "$lintian" ]; then
  lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$changes"
fi
echo "packages in $out:"
(cd "$out" && ls ./*.dsc ./*.deb ./*.changes)
