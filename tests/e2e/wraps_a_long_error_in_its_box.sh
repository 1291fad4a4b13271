#!/usr/bin/env bash
# A long error is wrapped in its message box: a session-start refusal of
# about 170 characters (a rapid-response row whose target is no button) shows
# in a box that fits a screen 1024 pixels wide, while stderr keeps the
# message on one line.
source "$(dirname "$0")/common.sh"

configure_participant $'1\t-\t-\t-\t-' $'1\tfalse\t1\t5\t999'
start_task
start_session  # which the trial file's row 2 refuses
box=$(window_titled "Error")
box_width=$(xwininfo -id "$box" | awk '/Width:/ { print $2 }')
[ "$box_width" -le 1024 ] || fail "the message box is $box_width pixels wide"
error_line=$(tail -n 1 "$work/stderr")
[[ "$error_line" == "Error: tfiles/001.tfl, row 2"* ]] || fail "the last line on stderr is not the error: $error_line"
((${#error_line} > 150)) || fail "the error is too short to need wrapping: $error_line"
expect_error_exit "after the refusal"
echo "PASS"
