#!/usr/bin/env bash
# Without a display, or without a sound device, the program stops at once with
# an error that says so, and the status 255.
source "$(dirname "$0")/common.sh"

DISPLAY= WAYLAND_DISPLAY= start_program
wait_for_exit
[ "$status" -eq 255 ] || fail "without a display the program ended with status $status, not 255"
grep -q 'no display' "$work/stderr" || fail "the error does not say that there is no display"

SDL_AUDIODRIVER=none start_program  # a driver SDL does not have: no sound device
expect_error_exit "without a sound device"
grep -q 'no sound device.*SDL_AUDIODRIVER=dummy' "$work/stderr" ||
  fail "the error does not say that there is no sound device and how to run silently"
echo "PASS"
