#!/usr/bin/env bash
# The viewer where a user or the system treats it roughly: started with standard
# input closed; Print pressed twice (and Exit) in one go; SIGTERM or SIGHUP while a
# message box is open; a profile that puts the window off the screen and makes it
# larger than any screen.
# Usage: viewer_faults_test.sh PATH/TO/pelorin
source "$(dirname "$0")/lib.sh"
pelorin=$1
e2e_init
cd "$E2E_TMP"

# Standard input closed: an empty report, so Print becomes available; SIGTERM still
# ends the viewer.
"$pelorin" "-$E2E_TMP/empty.prn" Closed <&- &
viewer=$!
E2E_PIDS+=("$viewer")
w=$(wait_for_window '^Closed $')
wait_print_enabled "$w"
kill -TERM "$viewer"
wait_exit "$viewer" 0

# Alt+P twice, and Alt+P then Alt+X, each arriving in one batch of key events: one
# job each time, and the viewer goes on.
completed_jobs() { LC_ALL=C lpstat -W completed -o raw2 2>/dev/null | wc -l; }
printf 'one line\n' >report
"$pelorin" +raw2 Twice <report &
viewer=$!
E2E_PIDS+=("$viewer")
w=$(wait_for_window '^Twice $')
wait_print_enabled "$w"
for presses in "alt+p alt+p" "alt+p alt+x"; do
  before=$(completed_jobs)
  rm -f "$CUPS_TEST_OUTPUT/raw2"
  # Stopped, the viewer finds all the key events waiting when it goes on, as when
  # its thread is busy while the user presses.
  xdotool windowfocus --sync "$w"
  kill -STOP "$viewer"
  # shellcheck disable=SC2086 # the presses are words
  xdotool key --clearmodifiers $presses
  kill -CONT "$viewer"
  box=$(wait_for_window '^Report Preview$')
  wait_for_job raw2
  keys "$box" Return
  wait_no_window '^Report Preview$'
  sleep 1
  xdotool search --onlyvisible --name '^Report Preview$' >/dev/null 2>&1 && fail "$presses: a second job's box"
  kill -0 "$viewer" 2>/dev/null || fail "$presses: the viewer ended"
  [ "$(completed_jobs)" = $((before + 1)) ] || fail "$presses: $(($(completed_jobs) - before)) jobs, not one"
done
keys "$w" F3
wait_exit "$viewer" 0

# A shutdown signal while the outcome box is open ends the viewer at once, and the
# window's place is saved: SIGTERM over "complete", SIGHUP over "failed".
for case in "TERM $E2E_TMP/signalled.prn" "HUP $E2E_TMP/no-such-dir/x.prn"; do
  read -r sig destination <<<"$case"
  rm -f "$PELOINI/Pelorin.ini"
  "$pelorin" "-$destination" Signalled <report &
  viewer=$!
  E2E_PIDS+=("$viewer")
  w=$(wait_for_window '^Signalled $')
  wait_print_enabled "$w"
  keys "$w" alt+p
  wait_for_window '^Report Preview$' >/dev/null
  kill -"$sig" "$viewer"
  wait_exit "$viewer" 0 5
  grep -qx 'Xsize=[0-9]*' "$PELOINI/Pelorin.ini" || fail "SIG$sig with a box open did not save the window's place"
done

# The window stays on the screen and no larger than it, whatever the profile says.
printf '[Pelorin]\nXposition=5000\nYposition=30\nXsize=2147483647\nYsize=2147483647\n' >"$PELOINI/Pelorin.ini"
"$pelorin" </dev/null &
viewer=$!
E2E_PIDS+=("$viewer")
w=$(wait_for_window '^Report Preview$')
sleep 0.5
read -r screen_cx screen_cy < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
eval "$(xdotool getwindowgeometry --shell "$w")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_cx" ] && [ $((Y + HEIGHT)) -le "$screen_cy" ] ||
  fail "window at ${X},${Y} size ${WIDTH}x${HEIGHT} is not on the ${screen_cx}x${screen_cy} screen"
keys "$w" F3
wait_exit "$viewer" 0

echo "viewer faults end to end: ok"
