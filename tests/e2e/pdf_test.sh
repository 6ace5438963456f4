#!/usr/bin/env bash
# Save as PDF as a user meets it: Alt+S once the report has arrived, the file dialog
# offers the report's title in the documents folder, Enter saves, the box names the
# file, and poppler reads the pages back (one per report page, box drawing joined);
# a folder without permission and a full disk (a file size limit) say why, on the
# box's detail and on standard error, and leave no file.
# Usage: pdf_test.sh PATH/TO/pelorin
source "$(dirname "$0")/lib.sh"
pelorin=$1
e2e_init
cd "$E2E_TMP"
export HOME=$E2E_TMP XDG_CONFIG_HOME=$E2E_TMP/config
mkdir -p Documents config

printf '\033(s3BWeekly Sales\033(s0B\n\311\315\315\315\273\n\272 ab\272\n\310\315\315\315\274\n\fPage 2\n' >report
printf 'Weekly Sales\n╔═══╗\n║ ab║\n╚═══╝\n\fPage 2\n\f' >expected

# Saves through the dialog, typing `file` unless it is empty (Enter takes what is
# offered); leaves the box that tells the outcome open and prints its window.
save_as() {
  local w=$1 file=$2 dialog
  keys "$w" alt+s
  dialog=$(wait_for_window '^Save as PDF$')
  if [ -n "$file" ]; then
    keys "$dialog" ctrl+a
    xdotool type --delay 10 "$file"
  fi
  keys "$dialog" Return
  wait_for_window '^Report Preview$'
}

"$pelorin" -NUL Weekly sales <report 2>stderr &
viewer=$!
E2E_PIDS+=("$viewer")
w=$(wait_for_window '^Weekly sales $')
wait_print_enabled "$w"

box=$(save_as "$w" "")
shot pdf-saved-box
keys "$box" Return
wait_no_window '^Report Preview$'
pdf="$HOME/Documents/Weekly sales.pdf"
[ -f "$pdf" ] || fail "the offered file $pdf was not written"
pdfinfo "$pdf" | grep -q '^Pages: *2$' || fail "not one PDF page per report page"
pdftotext -layout "$pdf" - | sed 's/ *$//' >got
cmp -s got expected || { diff got expected >&2; fail "the PDF's text is not the report as the window shows it"; }
pdftoppm -r 100 -f 1 -l 1 -png "$pdf" "$E2E_ARTIFACTS/pdf-page"

# A folder that takes no new file (modes do not stop root; /sys does).
if [ "$(id -u)" = 0 ]; then
  locked=/sys
else
  locked=$E2E_TMP/locked
  mkdir -p "$locked"
  chmod 555 "$locked"
fi
box=$(save_as "$w" "$locked/denied.pdf")
shot pdf-failed-box
keys "$box" Return
wait_no_window '^Report Preview$'
[ ! -e "$locked/denied.pdf" ] || fail "a file was written where none may be"
grep -q "$locked/denied.pdf: permission denied" stderr || fail "standard error does not say why: $(cat stderr)"
ls -A "$locked" | grep -q '^\.denied' && fail "a temporary file was left behind"

keys "$w" F3
wait_exit "$viewer" 0

# A full disk: the viewer may write files of at most 8 KiB.
(
  ulimit -f 8
  trap '' XFSZ
  exec "$pelorin" -NUL Weekly sales <report 2>stderr
) &
viewer=$!
E2E_PIDS+=("$viewer")
w=$(wait_for_window '^Weekly sales $')
wait_print_enabled "$w"
box=$(save_as "$w" "$E2E_TMP/full.pdf")
keys "$box" Return
wait_no_window '^Report Preview$'
grep -q "$E2E_TMP/full.pdf: disk full" stderr || fail "standard error does not say the disk is full: $(cat stderr)"
ls -A "$E2E_TMP" | grep -q 'full\.pdf' && fail "a full disk left a file behind"
keys "$w" F3
wait_exit "$viewer" 0

echo "save as PDF end to end: ok"
