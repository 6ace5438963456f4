# Helpers for end-to-end tests of the real programs on a virtual display (the test
# runs under scripts/with-xvfb) printing to the private CUPS scheduler (CUPS_SERVER,
# CUPS_TEST_OUTPUT from the ctest fixture). Source it; then call e2e_init.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  shot "failure" || true
  exit 1
}

# A scratch directory (removed at the end), the profile directory inside it, and
# the directory that keeps screenshots (E2E_ARTIFACTS, kept after the run).
e2e_init() {
  E2E_TMP=$(mktemp -d)
  export PELOINI=$E2E_TMP/ini
  mkdir -p "$PELOINI"
  E2E_ARTIFACTS=${E2E_ARTIFACTS:-$PWD/e2e-artifacts}
  mkdir -p "$E2E_ARTIFACTS"
  unset PRINTER LPDEST
  E2E_PIDS=()
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$E2E_TMP"
}

# Runs the command until it succeeds, up to $1 s; otherwise the test fails with $2.
wait_until() {
  local limit=$1 what=$2
  shift 2
  for _ in $(seq 1 $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what within ${limit}s"
}

# The window shows something: more than one colour (not yet painted, it is blank).
is_drawn() {
  [ "$(import -window "$1" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null || echo 0)" -gt 1 ]
}

# The window is at x, y (its top left corner) with that width and height.
is_placed() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$X" = "$2" ] && [ "$Y" = "$3" ] && [ "$WIDTH" = "$4" ] && [ "$HEIGHT" = "$5" ]
}

# A window of that name is a message box: a dialog of the window it belongs to.
has_message_box() {
  local id
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    xprop -id "$id" WM_TRANSIENT_FOR | grep -q 'window id' && return 0
  done
  return 1
}

# The first window whose name matches the regular expression, waiting up to $2 s.
wait_for_window() {
  local pattern=$1 limit=${2:-15} w
  for _ in $(seq 1 $((limit * 10))); do
    w=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1) || true
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  fail "no window named /$pattern/ within ${limit}s"
}

wait_no_window() {
  local pattern=$1 limit=${2:-10}
  for _ in $(seq 1 $((limit * 10))); do
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window /$pattern/ still there after ${limit}s"
}

# Keys to a window, typed as a user would (without a window manager nothing has the
# focus by itself, so the window gets it first).
keys() {
  local w=$1
  shift
  xdotool windowfocus --sync "$w" 2>/dev/null || xdotool windowfocus "$w" 2>/dev/null || true
  xdotool key --clearmodifiers "$@"
}

shot() {
  import -window root "$E2E_ARTIFACTS/$1.png"
}

# Waits until the queue has no active job and its output file exists.
wait_for_job() {
  local queue=$1 limit=${2:-20}
  for _ in $(seq 1 $((limit * 10))); do
    if [ -f "$CUPS_TEST_OUTPUT/$queue" ] && [ -z "$(LC_ALL=C lpstat -o "$queue" 2>/dev/null)" ]; then return 0; fi
    sleep 0.1
  done
  fail "no finished job on $queue within ${limit}s"
}

# Waits for a process to end and checks its exit status.
wait_exit() {
  local pid=$1 want=${2:-0} limit=${3:-15} status
  for _ in $(seq 1 $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "process $pid still running after ${limit}s"
  set +e
  wait "$pid"
  status=$?
  set -e
  [ "$status" = "$want" ] || fail "process $pid ended with status $status, not $want"
}

same_bytes() {
  cmp -s "$1" "$2" || {
    echo "expected:" >&2; od -c "$2" | head -20 >&2
    echo "got:" >&2; od -c "$1" | head -20 >&2
    fail "$3"
  }
}

# Waits until the window's "~Print" (the menu bar's second label) is drawn enabled,
# in the text colour rather than greyed, as a user sees it.
wait_print_enabled() {
  local w=$1 limit=${2:-10} darkest
  for _ in $(seq 1 $((limit * 5))); do
    darkest=$(import -window "$w" png:- | /usr/bin/convert - -crop 32x16+44+1 -colorspace gray -format '%[min]' info:)
    [ "${darkest%.*}" -lt 20000 ] && return 0
    sleep 0.2
  done
  fail "Print is still disabled after ${limit}s"
}
