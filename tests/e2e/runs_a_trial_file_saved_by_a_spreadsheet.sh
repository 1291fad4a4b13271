#!/usr/bin/env bash
# A trial file exported by a spreadsheet as "CSV UTF-8": a byte-order mark
# before the text, commas between the cells, CRLF line ends and empty rows of
# commas after the last row. It reads as the plain file does: the session runs
# its two trials, each recorded with its own stimulus, and keeps its block
# time.
source "$(dirname "$0")/common.sh"

touch "$FOLDER/debug.txt"  # short countdown and inter-trial interval
configure_participant
printf '\xef\xbb\xbf1,-,-,-,-\r\n1,false,1,1,999\r\n1,false,2,2,999\r\n,,,,\r\n,,,,\r\n' >"$FOLDER/tfiles/001.tfl"

run_two_rapid_trials_to_the_end
[ "$(tail -n +2 "$FOLDER/data/001.dat" | cut -f 3,6,8,9 | tr '\t\n' ' /')" = "1 999 1 1/1 999 2 2/" ] ||
  fail "the data lines do not record block 1 and the rows' stimuli and targets: $(cat "$FOLDER/data/001.dat")"
echo "PASS"
