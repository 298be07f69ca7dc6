#!/usr/bin/env bash
# Runs the full-disk tests with the Wine drive R: on a 3 MB tmpfs, made here and
# removed afterwards (root is needed to mount it; without it the test is skipped,
# and in CI, with CI=true, where the machine must allow it, it fails instead).
#   full_disk.sh path/to/app_full_disk_tests.exe
set -euo pipefail
exe=$1
: "${WINEPREFIX:?run inside tools/testenv.sh}"
skip() {
  if [ "${CI:-}" = true ]; then
    echo "$1: would be skipped, but runs in CI"
    exit 1
  fi
  echo "$1: skipped"
  exit 77
}
drive="$WINEPREFIX/dosdevices/r:"
[ -e "$drive" ] && skip "drive R: is taken"
dir=$(mktemp -d "${TMPDIR:-/tmp}/vistrel-full-disk.XXXXXX")
if ! mount -t tmpfs -o size=3m tmpfs "$dir" 2>/dev/null; then
  rmdir "$dir"
  skip "cannot mount a tmpfs here (root is needed)"
fi
cleanup() {
  rm -f "$drive"
  umount "$dir" || true
  rmdir "$dir" || true
}
trap cleanup EXIT
ln -s "$dir" "$drive"
"$VISTREL_WINE" "$exe" --gtest_color=no
