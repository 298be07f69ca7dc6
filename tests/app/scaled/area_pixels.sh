#!/usr/bin/env bash
# Runs app_area_pixels_tests on a 1920 x 1080 screen at 100 % and at 150 %
# (LogPixels 96 and 144), each in a test environment of its own with a copy of
# the program's folder (the test program, Snapwick.exe and the DLLs).
#   area_pixels.sh FROM_DIR OWN_DIR app_area_pixels_tests.exe
# A scale whose run holds no case fails: a renamed suite must not pass by running nothing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
from=$1 own=$2 exe=$3
suite=AreaPixelsTest
status=0
for dpi in 96 144; do
  echo "== LogPixels $dpi"
  folder=$own/$dpi
  rm -rf "$folder"; mkdir -p "$folder"
  cp "$from/$exe" "$from/Snapwick.exe" "$from"/*.dll "$folder/"
  log=$folder/run.log
  if ! VISTREL_SCREEN=1920x1080 VISTREL_DPI=$dpi VISTREL_REGISTER="VistrelCapture.dll VistrelTestDevices.dll" \
    "$root/tools/testenv.sh" --folder "$folder" \
    bash -c '"$VISTREL_WINE" "$0" --gtest_color=no' "$folder/$exe" 2>&1 | tee "$log"; then
    status=1
  fi
  if ! grep -q "^\[ RUN      \] $suite\." "$log"; then
    echo "no case of $suite ran at LogPixels $dpi"
    status=1
  fi
done
exit $status
