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

run_two_rapid_trials_to_the_end
echo "PASS"
