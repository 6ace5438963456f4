#!/usr/bin/env bash
# The viewer as a user meets it: a report arrives through a pipe, the window shows the
# title, "~Print" waits for the end of the report, Alt+P prints the exact bytes to a
# private CUPS queue, Enter closes the box, F1 shows help, F3 ends the program and
# the profile keeps the window's place; the next start puts it back; SIGTERM saves too.
# Alt+X and the close box end it as well.
# Usage: viewer_test.sh PATH/TO/pelorin PATH/TO/close_window
source "$(dirname "$0")/lib.sh"
pelorin=$1 close_window=$2
e2e_init
cd "$E2E_TMP"

# The report, and the bytes the printer must get: escape sequences restored, CR LF
# after each line, one form feed for the page break.
printf '\033&l1O\033(s3BWeekly Sales\r\nRegion    Units\n\306\315\315\265 rule\n' >part1
printf 'North\033(s1B120\033(s0B\n\014Page 2\nEnd' >part2
printf '\033&l1O\033(s3BWeekly Sales\r\nRegion    Units\r\n\306\315\315\265 rule\r\nNorth\033(s1B120\033(s0B\r\n\r\n\014Page 2\r\nEnd\r\n' >expected

mkfifo report
"$pelorin" +raw2 Weekly sales <report &
viewer=$!
E2E_PIDS+=("$viewer")
exec 3>report
cat part1 >&3
w=$(wait_for_window '^Weekly sales $')
[ "$(xdotool getwindowname "$w")" = "Weekly sales " ] || fail "title is not 'Weekly sales '"
xprop -id "$w" _NET_WM_ICON_NAME | grep -q '"Weekly sales "' || fail "the task-list (icon) name is not the title"

# The report has not ended: Print is not available yet. Keys are handled in order, so
# once the help window that F1 asks for is up, Alt+P has had its turn.
rm -f "$CUPS_TEST_OUTPUT/raw2"
keys "$w" alt+p F1
help=$(wait_for_window '^Report Preview$')
[ ! -e "$CUPS_TEST_OUTPUT/raw2" ] || fail "printed before the report had ended"
has_message_box '^Report Preview$' && fail "a box appeared before the end"
keys "$help" Escape
wait_no_window '^Report Preview$'

cat part2 >&3
exec 3>&-
wait_print_enabled "$w"
shot viewer-window
for round in 1 2; do
  rm -f "$CUPS_TEST_OUTPUT/raw2"
  keys "$w" alt+p
  box=$(wait_for_window '^Report Preview$')
  wait_for_job raw2
  same_bytes "$CUPS_TEST_OUTPUT/raw2" expected "print $round: the queue did not get the report's bytes"
  [ "$round" = 1 ] && shot print-complete-box
  keys "$box" Return
  wait_no_window '^Report Preview$'
done

# F1 on the report list: the help window with the list's panel.
keys "$w" F1
help=$(wait_for_window '^Report Preview$')
wait_until 10 "the help window shows nothing" is_drawn "$help"
shot help-window
keys "$help" Escape
wait_no_window '^Report Preview$'

keys "$w" F3
wait_exit "$viewer" 0
grep -qx 'Xsize=[0-9]*' "$PELOINI/Pelorin.ini" || fail "F3 did not save the window's place"

# The next start puts the window where the profile says. (Titled, so that its help
# window is the only one named "Report Preview".)
printf '[Pelorin]\nXposition=100\nYposition=150\nXsize=600\nYsize=400\n' >"$PELOINI/Pelorin.ini"
"$pelorin" Restored </dev/null &
viewer=$!
E2E_PIDS+=("$viewer")
w=$(wait_for_window '^Restored $')
screen_cy=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[2] }')
wait_until 10 "the window is not back at 100,150 (600x400)" is_placed "$w" 100 $((screen_cy - 150 - 400)) 600 400

# SIGTERM ends it like closing the window, and saves too. The move reaches the viewer
# before the keys that follow it: once F1's help is up, the viewer knows its place.
xdotool windowmove --sync "$w" 120 $((screen_cy - 170 - 400))
keys "$w" F1
help=$(wait_for_window '^Report Preview$')
keys "$help" Escape
wait_no_window '^Report Preview$'
kill -TERM "$viewer"
wait_exit "$viewer" 0
grep -qx 'Xposition=120' "$PELOINI/Pelorin.ini" || fail "SIGTERM did not save the moved window's place"
grep -qx 'Yposition=170' "$PELOINI/Pelorin.ini" || fail "SIGTERM did not save the moved window's place"
# A destination that cannot be opened: the error box, and the commands come back.
"$pelorin" +no-such-queue Failing <part1 &
viewer=$!
E2E_PIDS+=("$viewer")
w=$(wait_for_window '^Failing $')
wait_print_enabled "$w"
keys "$w" alt+p
box=$(wait_for_window '^Report Preview$')
wait_until 10 "the error box shows nothing" is_drawn "$box"
shot print-failed-box
keys "$box" Return
wait_no_window '^Report Preview$'
keys "$w" F3
wait_exit "$viewer" 0

# "E~xit" by its mnemonic, and the close box, end it too (with the place saved).
for way in alt+x close-box; do
  rm -f "$PELOINI/Pelorin.ini"
  "$pelorin" </dev/null &
  viewer=$!
  E2E_PIDS+=("$viewer")
  w=$(wait_for_window '^Report Preview$')
  wait_print_enabled "$w"  # the empty report has been read: the window is all there
  if [ "$way" = alt+x ]; then keys "$w" alt+x; else "$close_window" "$w"; fi
  wait_exit "$viewer" 0
  grep -qx 'Xsize=[0-9]*' "$PELOINI/Pelorin.ini" || fail "$way did not save the window's place"
done
echo "viewer end to end: ok"
