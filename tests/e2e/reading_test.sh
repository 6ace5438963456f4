#!/usr/bin/env bash
# Reading a report in the real viewer on a virtual display: a UTF-8 title is the
# window's name; Ctrl+F, typing and Enter select the line found, which Ctrl+C puts on
# the desktop's clipboard (read back with xclip) as the screen shows it; Shift+Down
# and Ctrl+C copy a block of lines; Ctrl+plus makes the text bigger and the profile
# keeps the size.
# Usage: reading_test.sh PATH/TO/pelorin
source "$(dirname "$0")/lib.sh"
pelorin=$1
e2e_init
cd "$E2E_TMP"

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
wait_clipboard() {
  local want=$1
  for _ in $(seq 1 50); do
    [ "$(clipboard)" = "$want" ] && return 0
    sleep 0.1
  done
  fail "clipboard holds '$(clipboard)', not '$want'"
}

{
  printf 'PELORIN TRADING CO.\n'
  printf '\xBA North \xB3 1,204 \xBA\n'
  printf '\xBA \x1b(s3BSouth\x1b(s0B \xB3   987 \xBA\n'
  printf 'Figures in francs\fPage 2\n'
  printf 'West fell short\n'
} >report
# The report stays open: the viewer is still reading it while it is searched.
mkfifo pipe
"$pelorin" -NUL Ventes "ré"gion <pipe &
viewer=$!
E2E_PIDS+=("$viewer")
exec 5>pipe
cat report >&5
w=$(wait_for_window '^Ventes région $')
[ "$(xdotool getwindowname "$w")" = "Ventes région " ] || fail "window name: $(xdotool getwindowname "$w")"
sleep 0.5

# Find: the bar takes the typing; Enter goes on to the next match; Escape closes the
# bar, Ctrl+C copies the line found.
keys "$w" ctrl+f
xdotool type --delay 30 "south"
keys "$w" Escape ctrl+c
wait_clipboard "║ South │   987 ║"
keys "$w" ctrl+f
xdotool type --delay 30 "fell"
keys "$w" Return Escape ctrl+c
wait_clipboard "West fell short"
shot reading-found

# A block: from the first line down three lines, the page break a form feed.
keys "$w" Home shift+Down shift+Down
keys "$w" ctrl+c
wait_clipboard "PELORIN TRADING CO.
║ North │ 1,204 ║
║ South │   987 ║"

# Bigger text, kept in the profile when the viewer ends.
keys "$w" ctrl+plus ctrl+plus
shot reading-zoomed
exec 5>&-
keys "$w" F3
wait_exit "$viewer" 0
grep -q '^FontSize=10' "$PELOINI/Pelorin.ini" || fail "profile: $(cat "$PELOINI/Pelorin.ini")"
echo "reading: ok"
