#!/usr/bin/env bash
# A participant's first two starts, with real key presses: the configuration
# screen saves the configuration and brings the archived trial files in; the
# next start runs a short session from the power screen to the program's own
# end, and every correct press is a line of the session's data file.
source "$(dirname "$0")/common.sh"

touch "$FOLDER/debug.txt"  # short countdown, rest and inter-trial interval

data_lines() { tail -n +2 "$FOLDER/data/001.dat" 2>/dev/null | wc -l; }

# Presses `key` until the data file has `lines` lines after its header:
# presses between trials reach no handler and are not recorded.
press_until_recorded() {
  local key=$1 lines=$2
  for ((try = 0; try < 50; ++try)); do
    xdotool key --window "$window" "$key"
    sleep 0.15
    [ "$(data_lines)" -ge "$lines" ] && return
  done
  fail "pressing $key did not record data line $lines"
}

start_program
window=$(window_titled "QELT Task" 30)
sleep 0.5
xdotool key --window "$window" Escape
wait_for_exit 10
[ "$status" -eq 0 ] || fail "Escape on the configuration screen ended with status $status"
tail -n 1 "$FOLDER/data/config.cfg" | grep -q $'\tY$' || fail "the configuration was not saved as checked"
cmp -s "$FOLDER/archive/000/002.tfl" "$FOLDER/tfiles/002.tfl" || fail "the archived trial files were not copied"

printf '1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999\n1\tfalse\t3\t3\t999\n' >"$FOLDER/tfiles/001.tfl"
start_program
window=$(window_titled "QELT Task" 30)
sleep 0.5
xdotool key --window "$window" Return  # power screen
sleep 0.3
xdotool key --window "$window" Up Return  # volume test, then the session starts
wait_for_file data/001.dat 10
sleep 0.3
xdotool key --window "$window" f t y j  # the finger check, right hand
sleep 0.3
xdotool key --window "$window" space  # the phase instructions
press_until_recorded f 1
press_until_recorded t 2
press_until_recorded y 3
sleep 1.5  # the block ends at the end of the table; the last rest waits for a key
xdotool key --window "$window" space
sleep 0.5
xdotool key --window "$window" space  # from the progress chart to the closing screen
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the session ended with status $status"

[ "$(data_lines)" -eq 3 ] || fail "data/001.dat has $(data_lines) data lines, not 3"
cut -f 11,13 "$FOLDER/data/001.dat" | tail -n 3 | tr '\t\n' ',;' | grep -qx '1,1;2,1;3,1;' ||
  fail "the data lines do not hold buttons 1, 2, 3, each correct"
[ "$(wc -l <"$FOLDER/data/bt.dat")" -eq 1 ] || fail "the block time was not written to data/bt.dat"
echo "PASS"
