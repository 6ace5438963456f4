#!/usr/bin/env bash
# Where no display can be opened the viewer says so in one line on standard error and
# exits with status 1, without a toolkit abort: with DISPLAY unset, and with DISPLAY
# naming a display that nobody serves.
# Usage: no_display_test.sh PATH/TO/pelorin
set -uo pipefail
pelorin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
for display in "" ":4711"; do
  if [ -z "$display" ]; then unset DISPLAY; else export DISPLAY=$display; fi
  PELOINI=$dir "$pelorin" </dev/null 2>stderr >/dev/null
  status=$?
  [ "$status" = 1 ] || fail "DISPLAY='$display': exit status $status, not 1"
  [ "$(wc -l <stderr)" = 1 ] || { cat stderr >&2; fail "DISPLAY='$display': not one line on standard error"; }
  grep -q "display" stderr || fail "DISPLAY='$display': the line does not speak of the display"
  echo "DISPLAY='$display': $(cat stderr)"
done
[ ! -e "$dir/Pelorin.ini" ] || fail "a profile was written without a window"
