#!/usr/bin/env bash
# Two demos at once, as root, each on its own virtual display: each starts a private
# print scheduler of its own, prints the sample report to it and stops it at the end,
# so both print in full and neither stops the other's scheduler.
# Usage: demo_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "needs root (the private scheduler does)"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
logs=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$logs"' EXIT

"$source_dir"/scripts/demo "$build" >"$logs/first" 2>&1 &
pids+=($!)
# The second starts once the first one's scheduler is up.
for _ in $(seq 1 300); do
  grep -q "private CUPS queue" "$logs/first" && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
grep -q "private CUPS queue" "$logs/first" || { cat "$logs/first"; fail "the first demo did not start its scheduler"; }
"$source_dir"/scripts/demo "$build" >"$logs/second" 2>&1 &
pids+=($!)

for i in 0 1; do
  wait "${pids[$i]}" || { cat "$logs/first" "$logs/second"; fail "demo $((i + 1)) failed"; }
done
states=()
for run in first second; do
  sed "s/^/$run: /" "$logs/$run"
  grep -q "^The printer got [1-9]" "$logs/$run" || fail "the $run demo printed nothing"
  # Its scheduler is gone, and so is its directory.
  state=$(sed -n 's|^.*private CUPS queue raw1 (\(.*\)/sock)\.$|\1|p' "$logs/$run")
  [ -n "$state" ] || fail "the $run demo did not name its scheduler"
  [ ! -e "$state" ] || fail "the $run demo left $state behind"
  ! grep -qsF "$state/conf/cupsd.conf" /proc/[0-9]*/cmdline || fail "the $run demo's scheduler still runs"
  states+=("$state")
done
[ "${states[0]}" != "${states[1]}" ] || fail "both demos used the scheduler in ${states[0]}"
echo "both demos printed"
