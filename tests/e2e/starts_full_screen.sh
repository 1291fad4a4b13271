#!/usr/bin/env bash
# The program starts full screen, creates its data folders and takes keys
# from the X server. A first start shows the configuration screen, where the
# pause key changes nothing; it ends on SIGTERM with status 143. Once the
# participant is set up, a start shows the power screen, where CapsLock
# pauses and resumes: the screen changes and changes back, twice.
source "$(dirname "$0")/common.sh"

start_task
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,$SCREEN_WIDTH,$SCREEN_HEIGHT" ] ||
  fail "the window is ${WIDTH}x$HEIGHT at $X,$Y, not the whole ${SCREEN_WIDTH}x$SCREEN_HEIGHT screen"

configuration=$(configuration_screen)
press Caps_Lock
[ "$(settled_screen)" = "$configuration" ] || fail "the pause key changed the configuration screen"
end_by_signal TERM
for path in data tfiles; do
  [ -e "$FOLDER/$path" ] || fail "the first start did not create $path"
done

configure_participant
start_task
running=$(settled_screen)  # the power screen
press Caps_Lock
paused=$(next_settled_screen "$running")
press Caps_Lock
running=$(next_settled_screen "$paused")
press Caps_Lock
wait_for_screen different "$running"
press Caps_Lock
wait_for_screen same "$running"
end_by_signal TERM
echo "PASS"
