#!/usr/bin/env bash
# A height typed as "16,7" on the configuration screen shifts the columns of
# data/config.cfg (a comma separates cells too): its last line holds ten
# values, its language column "7" and its Checked column "EN". The next start
# opens the configuration screen all the same, with the texts of the locale
# table's first language; the height and the language corrected there,
# Escape saves a configuration that the start after it accepts: it shows the
# power screen.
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

start_task
screen=$(configuration_screen)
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
