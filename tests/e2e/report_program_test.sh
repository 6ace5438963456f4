#!/usr/bin/env bash
# A report program as its developer builds it: the example report program, compiled
# with pkg-config against the client library installed into a private prefix, opens
# the real viewer with a private CUPS queue and a title, writes its report (escape
# sequences, a form feed) and closes the stream. The viewer shows the title, Alt+P
# prints the report's exact bytes to the queue, and F3 ends the viewer.
# Usage: report_program_test.sh BUILD_DIR PATH/TO/pelorin EXAMPLE_DIR
source "$(dirname "$0")/lib.sh"
build=$1 pelorin=$2 example=$3
e2e_init
cd "$E2E_TMP"

prefix=$E2E_TMP/prefix
cmake --install "$build" --prefix "$prefix" --component client >/dev/null
pc=$(find "$prefix" -name pelorin-view.pc -print -quit)
libdir=$(dirname "$(find "$prefix" -name libpelorin-view.so -print -quit)")
# shellcheck disable=SC2046 # the flags are words
cc -Wall -Wextra -Werror -o report "$example/report.c" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs pelorin-view) -Wl,-rpath,"$libdir"

# What the report program writes, as the printer must get it: escape sequences
# restored, CR LF after each line, the form feed as a page break of its own.
{
  printf '\033(s3BMonthly sales\033(s0B\r\n\r\n'
  printf '%-10s %10ld\r\n' North 125400 South 98250 East 143000 West 87600
  printf '\r\n\f\033(s3BTotal\033(s0B      %10ld\r\n' 454250
} >expected

# The launcher finds the viewer on PATH. The report program ends once it has
# written the report; the viewer goes on.
rm -f "$CUPS_TEST_OUTPUT/raw2"
PATH="$(dirname "$pelorin"):$PATH" ./report +raw2 || fail "the report program failed (status $?)"
w=$(wait_for_window '^Monthly sales $')
viewer=$(xdotool getwindowpid "$w")
E2E_PIDS+=("$viewer")
sleep 1  # the viewer reads the rest of the report, then allows printing
shot report-program-window

keys "$w" alt+p
box=$(wait_for_window '^Report Preview$')
wait_for_job raw2
same_bytes "$CUPS_TEST_OUTPUT/raw2" expected "the queue did not get the report program's bytes"
keys "$box" Return
wait_no_window '^Report Preview$'

keys "$w" F3
for _ in $(seq 150); do
  kill -0 "$viewer" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$viewer" 2>/dev/null && fail "F3 did not end the viewer"
echo "report program end to end: ok"
