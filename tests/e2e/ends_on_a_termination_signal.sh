#!/usr/bin/env bash
# A termination signal ends the program as a close of the window does, but
# with the status 128 + the signal's number and one line on stderr that names
# the session it interrupted: SIGTERM in the middle of a session, whose data
# file then holds only whole lines; SIGINT (Ctrl+C) on the power screen and
# SIGHUP on the volume test, before a session has started.
source "$(dirname "$0")/common.sh"

touch "$FOLDER/debug.txt"  # short countdown
configure_participant $'1\t-\t-\t-\t-' $'1\tfalse\t1\t1\t999'

# Ends the program with the signal `name`; `line` must then be the last line
# on stderr.
expect_ended_by() {
  local name=$1 line=$2
  end_by_signal "$name"
  [ "$(tail -n 1 "$work/stderr")" = "$line" ] || fail "after SIG$name stderr ends with: $(tail -n 1 "$work/stderr")"
}

start_task
run_to_first_block
wait_for_trial
# A key that is no response key writes a line and leaves the trial waiting.
press_and_record a 1
press_and_record a 2
expect_ended_by TERM "Ended by SIGTERM: session 001 was interrupted; data/001.dat holds its lines recorded until then"
expect_whole_lines data/001.dat
[ "$(data_lines)" -eq 2 ] || fail "data/001.dat has $(data_lines) data lines, not 2"

readonly NOT_STARTED="no session had started, so no data file was made"
start_task  # on the power screen of session 002
expect_ended_by INT "Ended by SIGINT: $NOT_STARTED"

start_task
screen=$(settled_screen)
press Return
next_settled_screen "$screen" >/dev/null  # the volume test
expect_ended_by HUP "Ended by SIGHUP: $NOT_STARTED"
[ ! -e "$FOLDER/data/002.dat" ] || fail "a session that had not started made data/002.dat"
echo "PASS"
