#!/usr/bin/env bash
# Ptest as a user meets it: its window with Send and Exit; Send, by mouse and by keys,
# changes nothing and starts no viewer; F1 shows its help; Exit ends the program, and
# so does closing the window.
# Usage: ptest_test.sh PATH/TO/ptest PATH/TO/close_window
source "$(dirname "$0")/lib.sh"
ptest=$1 close_window=$2
e2e_init
cd "$E2E_TMP"

# A viewer that Send started would be this one, first on PATH: it leaves a mark.
mkdir viewer
printf '#!/bin/sh\ntouch "%s/viewer-started"\n' "$E2E_TMP" >viewer/pelorin
chmod +x viewer/pelorin
cp viewer/pelorin viewer/Pelorin.Exe
export PATH="$E2E_TMP/viewer:$PATH"

# Clicks the middle of the button whose centre is at fraction x of the window's width
# (the buttons sit side by side, Send left, Exit right, halfway up).
click_button() {
  local w=$1 fraction=$2 geometry
  geometry=$(xdotool getwindowgeometry --shell "$w")
  eval "$geometry"
  xdotool mousemove --window "$w" "$(awk -v w="$WIDTH" -v f="$fraction" 'BEGIN { printf "%d", w * f }')" \
    $((HEIGHT / 2)) click 1
}
send_at=0.3 exit_at=0.7

start_ptest() {
  "$ptest" &
  pid=$!
  E2E_PIDS+=("$pid")
  w=$(wait_for_window '^Ptest$')
  sleep 0.5
}

start_ptest
xprop -id "$w" _NET_WM_ICON_NAME | grep -q '"Ptest"' || fail "the task-list (icon) name is not Ptest"
shot ptest-window
before=$(xdotool getwindowgeometry "$w")
for _ in 1 2 3; do click_button "$w" "$send_at"; done
keys "$w" alt+s
keys "$w" space
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Send ended Ptest"
[ ! -e viewer-started ] || fail "Send started a viewer"
[ "$(xdotool search --onlyvisible --name . | wc -l)" = 1 ] || fail "Send opened a window"
[ "$(xdotool getwindowgeometry "$w")" = "$before" ] || fail "Send changed the window"
shot ptest-after-send

# F1: the help window (titled "Ptest") with the panel of the button that has the focus.
keys "$w" F1
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --name '^Ptest$' | wc -l)" = 2 ] && break
  sleep 0.1
done
help=$(xdotool search --onlyvisible --name '^Ptest$' | grep -vx "$w") || fail "F1 showed no help window"
sleep 0.5
shot ptest-help
keys "$help" Escape
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --name '^Ptest$' | wc -l)" = 1 ] && break
  sleep 0.1
done
click_button "$w" "$exit_at"
wait_exit "$pid" 0
wait_no_window '^Ptest$'

start_ptest
"$close_window" "$w"
wait_exit "$pid" 0
[ ! -e viewer-started ] || fail "Ptest started a viewer"
echo "ptest end to end: ok"
