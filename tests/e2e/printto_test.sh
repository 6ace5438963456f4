#!/usr/bin/env bash
# Print to as a user meets it: Ctrl+P once the report has arrived; the dialog shows
# the scheduler's printers with the command line's queue chosen; pages 2-3 typed and
# Enter prints them, the report's setup first, to that queue, byte for byte. Then the
# whole report to a long queue name typed by hand, and the same pages twice to a file
# typed by hand, without the setup.
# Usage: printto_test.sh PATH/TO/pelorin
source "$(dirname "$0")/lib.sh"
pelorin=$1
e2e_init
cd "$E2E_TMP"

printf '\033E\033&l1OTitle\none\n\ftwo\n\fthree\n\ffour\n' >report
printf '\033E\033&l1Otwo\r\n\r\n\fthree\r\n\r\n\f' >expected

"$pelorin" +raw2 Quarterly <report &
viewer=$!
E2E_PIDS+=("$viewer")
w=$(wait_for_window '^Quarterly $')
wait_print_enabled "$w"

rm -f "$CUPS_TEST_OUTPUT/raw2"
keys "$w" ctrl+p
dialog=$(wait_for_window '^Print to$')
sleep 0.3
import -window "$dialog" "$E2E_ARTIFACTS/printto-dialog.png"
# A user's pace: the focus reaches the field the button goes with before typing.
keys "$dialog" alt+r
sleep 0.3
xdotool type --delay 10 "2-3"
keys "$dialog" Return
box=$(wait_for_window '^Report Preview$')
wait_for_job raw2
same_bytes "$CUPS_TEST_OUTPUT/raw2" expected "pages 2-3 to raw2"
keys "$box" Return
wait_no_window '^Report Preview$'

# A queue typed by hand, longer than an entry field takes by default: raw1 named
# with this scheduler's socket, every page.
printf '\033E\033&l1OTitle\r\none\r\n\r\n\ftwo\r\n\r\n\fthree\r\n\r\n\ffour\r\n' >expected
typed="raw1@$CUPS_SERVER"
[ ${#typed} -gt 32 ] || fail "the typed queue is too short to show the field's limit: $typed"
rm -f "$CUPS_TEST_OUTPUT/raw1"
keys "$w" ctrl+p
dialog=$(wait_for_window '^Print to$')
sleep 0.3
keys "$dialog" alt+q
sleep 0.3
xdotool type --delay 10 "$typed"
keys "$dialog" Return
box=$(wait_for_window '^Report Preview$')
wait_for_job raw1
same_bytes "$CUPS_TEST_OUTPUT/raw1" expected "every page to the typed queue $typed"
keys "$box" Return
wait_no_window '^Report Preview$'

# A file typed by hand, two copies, no setup.
printf 'two\r\n\r\n\fthree\r\n\r\n\ftwo\r\n\r\n\fthree\r\n\r\n\f' >expected
keys "$w" ctrl+p
dialog=$(wait_for_window '^Print to$')
sleep 0.3
keys "$dialog" alt+f
sleep 0.3
xdotool type --delay 10 "$E2E_TMP/pages.prn"
keys "$dialog" alt+r
sleep 0.3
xdotool type --delay 10 "2-3"
keys "$dialog" Tab End BackSpace 2 alt+s
sleep 0.3
shot printto-file-choices
keys "$dialog" Return
box=$(wait_for_window '^Report Preview$')
keys "$box" Return
wait_no_window '^Report Preview$'
same_bytes "$E2E_TMP/pages.prn" expected "two copies of pages 2-3 to a file"

keys "$w" F3
wait_exit "$viewer" 0
echo "print to end to end: ok"
