#!/usr/bin/env bash
# A height typed as "16,7" on the configuration screen shifts the columns of
# data/config.cfg (a comma separates cells too): its last line holds ten
# values, its language column "7" and its Checked column "EN". The next start
# opens the configuration screen all the same, with the texts of the locale
# table's first language; the height and the language corrected there,
# Escape saves a configuration that the start after it accepts: it shows the
# power screen. Before that, the height typed again as "16,7" is not saved:
# Escape leaves the screen up, names the field and the comma on it and on
# stderr, and leaves the file as it was.
source "$(dirname "$0")/common.sh"

readonly HEADER=$'ID\tNick\tAge\tSex\tHand\tWtCM\tHtCM\tLang\tChecked\n'
configure_participant
printf '%s' "$HEADER" $'000\tAnon\t18\tF\tR\t29.3\t16,7\tEN\tY' >"$FOLDER/data/config.cfg"

# Clicks the input field on row `row` (0 for the ID) of the configuration
# screen and types `text` over what it holds.
retype_field() {
  local row=$1 text=$2
  xdotool mousemove --sync 150 $((80 + 43 * row)) click 1
  press Home $(printf 'Delete %.0s' {1..10})
  xdotool type --window "$window" "$text"
}

# Whether stderr says that the typed height was not saved for its comma.
refused_the_comma() {
  grep -q 'Not saved: Height of yellow bar in centimeters: "16,7" holds a comma' "$work/stderr"
}

start_task
screen=$(configuration_screen)
damaged=$(cat "$FOLDER/data/config.cfg")
retype_field 5 16,7
screen=$(next_settled_screen "$screen")
press Escape
screen=$(next_settled_screen "$screen")  # the opening names the field
wait_until "stderr did not say that the height's comma keeps it from being saved" refused_the_comma
program_running || fail "Escape saved a height typed with a decimal comma and ended the program"
[ "$(cat "$FOLDER/data/config.cfg")" = "$damaged" ] ||
  fail "Escape with a comma in the height changed data/config.cfg: $(cat -A "$FOLDER/data/config.cfg")"
retype_field 5 16.7  # the height
retype_field 7 EN  # the language
next_settled_screen "$screen" >/dev/null
press Escape
wait_for_exit
[ "$status" -eq 0 ] || fail "Escape on the configuration screen ended with status $status"
grep -q 'data/config.cfg: its last line holds 10 values, but 9 are expected' "$work/stderr" ||
  fail "stderr does not say that the last line of data/config.cfg holds ten values"
[ "$(cat "$FOLDER/data/config.cfg")" = "$HEADER"$'000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY' ] ||
  fail "the configuration screen did not save the corrected configuration: $(cat -A "$FOLDER/data/config.cfg")"

start_task
screen=$(settled_screen)
press Return  # the power screen's key, which the configuration screen ignores
next_settled_screen "$screen" >/dev/null  # the volume test
press Escape
wait_for_exit
[ "$status" -eq 0 ] || fail "Escape on the volume test ended with status $status"
! grep -q 'data/config.cfg' "$work/stderr" ||
  fail "the start after the correction still finds fault with data/config.cfg: $(cat "$work/stderr")"
echo "PASS"
