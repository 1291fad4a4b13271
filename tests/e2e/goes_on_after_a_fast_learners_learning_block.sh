#!/usr/bin/env bash
# The sample's first session as a fast learner plays it, with real key
# presses: every learning trial answered right meets the accuracy criterion
# before the learning block's last row, the block ends early, and the session
# goes on with block 2: its finger check, phase instructions and trials, whose
# presses are recorded as block 2.
source "$(dirname "$0")/common.sh"

touch "$FOLDER/debug.txt"  # short countdown, rest and inter-trial interval
configure_participant
readonly KEYS=(none f t y j)  # the default key map's key of each button

# The targets of the learning block's rows, up to the trial that meets the
# criterion: each button has been the target, and answered right, five times.
learning_targets() {
  awk -F'\t' 'NR > 1 && $3 == "-" { exit }
              NR > 1 { print $4; if (++seen[$4] == 5 && ++complete == 4) exit }' "$FOLDER/tfiles/001.tfl"
}
# The targets of the first two trial rows after the separator whose phase is
# "-": the rows of block 2.
block_2_targets() {
  awk -F'\t' 'found && $3 != "-" && n++ < 2 { print $4 } $1 == "-" && $3 == "-" { found = 1 }' \
    "$FOLDER/tfiles/001.tfl"
}

# Presses the key of button `button` until the press is data line `lines`. A
# press in the interval before the trial's picture is not recorded, so it
# comes again; a recorded press always writes its line at once, so a press
# is repeated only when none came.
answer() {
  local button=$1 lines=$2
  sleep 0.25  # longer than the interval between trials
  press_until "${KEYS[$button]}" "button $button was not recorded as data line $lines" has_data_lines "$lines"
}

mapfile -t learning < <(learning_targets)
mapfile -t block_2 < <(block_2_targets)
[ ${#learning[@]} -lt "$(awk -F'\t' 'NR > 1 && $2 == "true"' "$FOLDER/tfiles/001.tfl" | wc -l)" ] ||
  fail "the sample's learning block would not end early"
[ ${#block_2[@]} -eq 2 ] || fail "no block 2 found after a separator row whose phase is \"-\""

start_task
run_to_first_block
line=0
for button in "${learning[@]}"; do answer "$button" $((++line)); done
# After a rest of a second, block 2's finger check, then the instructions of
# the phase after the learning block.
check_fingers
press space
for button in "${block_2[@]}"; do answer "$button" $((++line)); done
end_by_signal TERM

# Block, TargetButton, ResponseButton and Correct of each line.
expected=$(for b in "${learning[@]}"; do printf '1,%s,%s,1;' "$b" "$b"; done
           for b in "${block_2[@]}"; do printf '2,%s,%s,1;' "$b" "$b"; done)
actual=$(cut -f 3,9,11,13 "$FOLDER/data/001.dat" | tail -n +2 | tr '\t\n' ',;')
[ "$actual" = "$expected" ] || fail "the data lines are not the learning block's ${#learning[@]} right answers, then 2 of block 2:
$actual"
echo "PASS"
