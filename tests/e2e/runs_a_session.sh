#!/usr/bin/env bash
# A participant's first two starts, with real key presses: the configuration
# screen saves the configuration and brings the archived trial files in; the
# next start runs a short session from the power screen to the program's own
# end, and every correct press is a line of the session's data file.
source "$(dirname "$0")/common.sh"

touch "$FOLDER/debug.txt"  # short countdown, rest and inter-trial interval

start_task
wait_until "the configuration screen was not drawn" configuration_screen_drawn
press Escape
wait_for_exit
[ "$status" -eq 0 ] || fail "Escape on the configuration screen ended with status $status"
tail -n 1 "$FOLDER/data/config.cfg" | grep -q $'\tY$' || fail "the configuration was not saved as checked"
cmp -s "$FOLDER/archive/000/002.tfl" "$FOLDER/tfiles/002.tfl" || fail "the archived trial files were not copied"

printf '1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999\n1\tfalse\t3\t3\t999\n' >"$FOLDER/tfiles/001.tfl"
start_task
run_to_first_block
line=0
for key in f t y; do
  wait_for_trial
  press_and_record "$key" $((++line))
done
# The block ends at the end of the table, and its time is written; the last
# rest waits for a key.
finish_session

[ "$(data_lines)" -eq 3 ] || fail "data/001.dat has $(data_lines) data lines, not 3"
cut -f 11,13 "$FOLDER/data/001.dat" | tail -n 3 | tr '\t\n' ',;' | grep -qx '1,1;2,1;3,1;' ||
  fail "the data lines do not hold buttons 1, 2, 3, each correct"
[ "$(wc -l <"$FOLDER/data/bt.dat")" -eq 1 ] || fail "the block time was not written to data/bt.dat"
echo "PASS"
