#!/usr/bin/env bash
# A trial file saved by an editor that adds a line end after the last row
# (a blank line at the end): the blank line is no trial, so the session's
# last rapid-response trial ends on its key, the block time is written, and
# the session runs through the last rest and the progress chart to the
# program's own end.
source "$(dirname "$0")/common.sh"

touch "$FOLDER/debug.txt"  # short countdown and inter-trial interval
configure_participant
printf '1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999\n\n' >"$FOLDER/tfiles/001.tfl"

start_task
run_to_first_block
line=0
for key in f t; do
  wait_for_trial
  press_and_record "$key" $((++line))
done
finish_session
[ "$(data_lines)" -eq 2 ] || fail "data/001.dat has $(data_lines) data lines, not 2"
grep -q null "$FOLDER/data/001.dat" && fail "a data line holds null cells"
[ "$(wc -l <"$FOLDER/data/bt.dat")" -eq 1 ] || fail "data/bt.dat does not hold the one block time"
echo "PASS"
