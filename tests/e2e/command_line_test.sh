#!/usr/bin/env bash
# The command lines of the viewer, the test client and the trace monitor: --help and
# --version answer only as the sole argument (beside other arguments they stay
# destinations, and "-help" stays a file), a terminal on the viewer's standard input
# (a real pseudo-terminal, through script) is refused in one line, and an answer that
# cannot be written is not a success.
# Usage: command_line_test.sh PATH/TO/pelorin PATH/TO/ptest PATH/TO/pmprintf
source "$(dirname "$0")/lib.sh"
pelorin=$1 ptest=$2 pmprintf=$3
e2e_init
cd "$E2E_TMP"

# Runs a program; its status, standard output and standard error in $status, out, err.
run() {
  set +e
  "$@" >out 2>err
  status=$?
  set -e
}

# --help: the usage text, exit 0, nothing on standard error.
for program in "$pelorin" "$ptest" "$pmprintf"; do
  name=$(basename "$program")
  run "$program" --help </dev/null
  [ "$status" = 0 ] || fail "$name --help: status $status"
  [ ! -s err ] || fail "$name --help wrote to standard error: $(cat err)"
  head -n 1 out | grep -q "^Usage: .*$name" || fail "$name --help: no usage line: $(head -n 1 out)"
  run "$program" --version </dev/null
  [ "$status" = 0 ] || fail "$name --version: status $status"
  grep -Eqx "$name [0-9]+\.[0-9]+\.[0-9]+" out || fail "$name --version printed: $(cat out)"
  # A full output device: the answer is lost, so the status says so.
  for option in --help --version; do
    set +e
    "$program" "$option" >/dev/full 2>err </dev/null
    status=$?
    set -e
    [ "$status" = 1 ] || fail "$name $option >/dev/full: status $status, not 1"
  done
done

# The viewer's usage names every kind of destination, the environment and the keys.
run "$pelorin" --help </dev/null
for word in +QUEUE @QUEUE -NAME /NAME PRN LPT1 LPT9 NUL '"--"' PELOINI TEMP TMP XDG_CONFIG_HOME \
  CUPS_SERVER PMPRINTF_SOCKET HELP DISPLAY QT_QPA_PLATFORM Alt+P Alt+X F3 F1 'Exit status'; do
  grep -qF -- "$word" out || fail "pelorin --help does not mention $word"
done

# Standard input on a terminal: one line on the terminal and status 2, no window.
set +e
script -qec "$(printf '%q' "$pelorin")" /dev/null </dev/null >tty-out
status=$?
set -e
[ "$status" = 2 ] || fail "on a terminal: status $status, not 2"
[ "$(tr -d '\r' <tty-out)" = "pelorin: standard input is a terminal; pipe a report into it, see pelorin --help" ] ||
  fail "on a terminal it said: $(cat tty-out)"

# Beside other arguments the options are what they always were: destinations, and
# the words around them the title. Each case prints the report to the file it names.
printf 'Weekly sales\n' >report
printf 'Weekly sales\r\n' >expected
for case in "--help Weekly|-help" "Weekly --version|-version" "-help Weekly|help"; do
  args=${case%|*} file=${case#*|}
  rm -f -- "$file"
  # shellcheck disable=SC2086 # the words of the case are the arguments
  "$pelorin" $args <report &
  viewer=$!
  E2E_PIDS+=("$viewer")
  w=$(wait_for_window '^Weekly $')
  sleep 0.5
  keys "$w" alt+p
  box=$(wait_for_window '^Report Preview$')
  keys "$box" Return
  wait_no_window '^Report Preview$'
  keys "$w" F3
  wait_exit "$viewer" 0
  [ -f "$file" ] || fail "pelorin $args: no file '$file'"
  same_bytes "./$file" expected "pelorin $args: the file '$file' did not get the report"
done
echo "command lines: all cases passed"
