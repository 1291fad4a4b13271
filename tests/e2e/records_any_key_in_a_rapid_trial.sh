#!/usr/bin/env bash
# A press of a key that is no response key, such as Menu (code 93), during a
# rapid-response trial is a data line of its own, with the key's code as the
# response button and 0 as correct; the trial goes on and the target key
# still ends it.
source "$(dirname "$0")/common.sh"

touch "$FOLDER/debug.txt"  # short countdown and inter-trial interval
configure_participant $'1\t-\t-\t-\t-' $'1\tfalse\t1\t1\t999'
start_task
run_to_first_block
wait_for_trial
press_and_record Menu 1
press_and_record f 2
end_by_signal TERM

[ "$(data_lines)" -eq 2 ] || fail "data/001.dat has $(data_lines) data lines, not 2"
expect_whole_lines data/001.dat
# TargetButton, ResponseNum, ResponseButton and Correct of each line.
cut -f 9,10,11,13 "$FOLDER/data/001.dat" | tail -n 2 | tr '\t\n' ',;' | grep -qx '1,0,93,0;1,1,1,1;' ||
  fail "the lines are not Menu (93, not correct) and then button 1 (correct), both in trial 1:
$(tail -n 2 "$FOLDER/data/001.dat")"
echo "PASS"
