#!/usr/bin/env bash
# The viewer where a user or the system treats it roughly: started with standard
# input closed.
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

echo "viewer faults end to end: ok"
