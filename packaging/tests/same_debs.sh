# Sourced by the packages' tests. same_debs FIRST SECOND: the two folders
# hold the same four .deb files (the two packages and their -dbgsym), byte
# for byte; where one differs, diffoscope shows how (diffoscope-minimal is
# enough), and the comparison fails, naming the package.
same_debs() {
  local first=$1 second=$2 count=0 deb other names_first names_second
  names_first=$(cd "$first" && ls -- *.deb 2>/dev/null || true)
  names_second=$(cd "$second" && ls -- *.deb 2>/dev/null || true)
  if [ "$names_first" != "$names_second" ]; then
    echo "FAIL: the two builds made other packages:" >&2
    diff <(echo "$names_first") <(echo "$names_second") >&2 || true
    return 1
  fi
  for deb in "$first"/*.deb; do
    other="$second/$(basename "$deb")"
    if ! cmp -s "$deb" "$other"; then
      if command -v diffoscope >/dev/null; then
        diffoscope "$deb" "$other" >&2 || true
      else
        echo "(diffoscope is not installed: apt install diffoscope-minimal to see how they differ)" >&2
      fi
      echo "FAIL: $(basename "$deb") differs between the two builds" >&2
      return 1
    fi
    count=$((count + 1))
  done
  if [ "$count" != 4 ]; then
    echo "FAIL: $count packages built, not 4" >&2
    return 1
  fi
  echo "ok: the $count packages are identical from two folders"
}
