#!/usr/bin/env bash
# The viewer ending while it prints, in each way it can end (SIGKILL, SIGTERM, SIGHUP,
# the close box): the queue never gets a part of the report, and neither does a file.
# Either the whole report arrived before the end, byte for byte, or nothing of it:
# no job completed or left waiting in the queue, no partial or stray file.
# Usage: print_interrupted_test.sh PATH/TO/pelorin PATH/TO/close_window
source "$(dirname "$0")/lib.sh"
pelorin=$1 close_window=$2
e2e_init
cd "$E2E_TMP"
spool=$(dirname "$CUPS_SERVER")/spool
mkdir out

# About 90 MB: long enough to print that the viewer can be caught in the middle.
awk 'BEGIN { pad = sprintf("%60s", ""); gsub(/ /, "-", pad)
             for (i = 0; i < 1200000; i++) printf "line %07d %s\n", i, pad }' >report
sed 's/$/\r/' report >expected

# Starts the viewer on the report, printing to $1, and waits until it has read it all.
start_viewer() {
  "$pelorin" "$1" Interrupted <report &
  viewer=$!
  E2E_PIDS+=("$viewer")
  w=$(wait_for_window '^Interrupted $')
  local size
  size=$(stat -c %s report)
  for _ in $(seq 1 300); do
    [ "$(awk '/^pos:/ { print $2 }' "/proc/$viewer/fdinfo/0" 2>/dev/null)" = "$size" ] && break
    sleep 0.1
  done
  sleep 1  # the last lines go into the list and Print becomes available
}

# True while the job's data reach the destination: the scheduler holds an incomplete
# request's data, or the viewer holds a file in out/ (named or not) with bytes in it.
receiving() {
  local dest=$1 fd target
  if [ "$dest" = queue ]; then
    find "$spool" -maxdepth 1 -regextype posix-extended -regex '.*/[0-9a-f]{8}' -size +0c | grep -q .
    return
  fi
  for fd in /proc/"$viewer"/fd/*; do
    target=$(readlink "$fd" 2>/dev/null) || continue
    case $target in
      "$E2E_TMP/out/"*) [ "$(stat -L -c %s "$fd" 2>/dev/null || echo 0)" -gt 0 ] && return 0 ;;
    esac
  done
  return 1
}

wait_gone() {
  for _ in $(seq 1 150); do
    kill -0 "$1" 2>/dev/null || { wait "$1" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  fail "the viewer did not end after $way"
}

queue_jobs() { LC_ALL=C lpstat -W "$1" -o raw2 2>/dev/null | wc -l; }

for run in queue:kill queue:term queue:hup queue:close-box file:kill file:term file:close-box; do
  dest=${run%%:*} way=${run#*:}
  echo "-- $dest, $way"
  if [ "$dest" = queue ]; then
    target=+raw2
    printf 'before' >"$CUPS_TEST_OUTPUT/raw2"
    completed_before=$(queue_jobs completed)
  else
    target=-$E2E_TMP/out/report.prn
    rm -f out/*
    [ "$way" = close-box ] && printf 'the old report\n' >out/report.prn
  fi
  start_viewer "$target"
  keys "$w" alt+p
  # The viewer runs in short slices until it is caught, frozen, in the middle of the job.
  caught=
  for _ in $(seq 1 1000); do
    kill -STOP "$viewer"
    receiving "$dest" && { caught=1; break; }
    kill -CONT "$viewer"
    sleep 0.005
  done
  [ -n "$caught" ] || fail "$dest, $way: the printing was not caught in the middle"
  case $way in
    kill) kill -KILL "$viewer" ;;
    term) kill -TERM "$viewer"; kill -CONT "$viewer" ;;
    hup) kill -HUP "$viewer"; kill -CONT "$viewer" ;;
    close-box) kill -CONT "$viewer"; "$close_window" "$w" ;;
  esac
  wait_gone "$viewer"

  if [ "$dest" = queue ]; then
    for _ in $(seq 1 100); do
      [ "$(queue_jobs not-completed)" = 0 ] && break
      sleep 0.1
    done
    [ "$(queue_jobs not-completed)" = 0 ] || fail "queue, $way: a job was left in the queue"
    if [ "$(queue_jobs completed)" != "$completed_before" ]; then
      same_bytes "$CUPS_TEST_OUTPUT/raw2" expected "queue, $way: a job completed with other bytes than the report's"
    else
      [ "$(cat "$CUPS_TEST_OUTPUT/raw2")" = before ] || fail "queue, $way: the queue printed something"
    fi
  else
    left=$(ls -A out | tr '\n' ' ')
    if [ -z "$left" ]; then
      [ "$way" != close-box ] || fail "file, $way: the old report is gone"
    elif [ "$left" = "report.prn " ]; then
      if ! cmp -s out/report.prn expected && [ "$(cat out/report.prn)" != "the old report" ]; then
        fail "file, $way: report.prn holds neither the old nor the whole new report"
      fi
    else
      fail "file, $way: left $left"
    fi
  fi
done
echo "print interrupted: ok"
