# Shared by the end-to-end tests, which are called as: TEST PROGRAM SAMPLE_EXPERIMENT.
# Each test runs on an X server of its own (Xvfb picks a free display and
# tells which, so tests run at the same time cannot share one), copies the
# sample experiment into a fresh folder and runs the program there, silently.
# LeakSanitizer reports the program's own leaks, which end it with status 23;
# the leaks of the system libraries listed in lsan.supp are not reported.
set -euo pipefail

readonly SCREEN_WIDTH=1280
readonly SCREEN_HEIGHT=1024
# The display size (width and height in centimetres) of the default
# participant, whose set-up the configuration screen writes as well.
readonly DISPLAY_WIDTH_CM=29.3
readonly DISPLAY_HEIGHT_CM=16.7
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly E2E_DIR
# Every wait below gives up after LONGEST_WAIT seconds, long enough for a
# sanitized build on a busy machine; the whole test ends within the deadline,
# a little before ctest's own time-out, so that the clean-up below still runs.
readonly LONGEST_WAIT=60
readonly TEST_DEADLINE=170
# A screen that has not changed for this long shows what the program waits on:
# longer than the one-second steps of the countdowns.
readonly SETTLED_MS=1500

if [ -z "${E2E_WITHIN_DEADLINE:-}" ]; then
  exec env E2E_WITHIN_DEADLINE=1 timeout --kill-after=10 "$TEST_DEADLINE" "$0" "$@"
fi

readonly PROGRAM=$1
readonly SAMPLE_EXPERIMENT=$2
work=$(mktemp -d)
readonly FOLDER=$work/experiment
cp -r "$SAMPLE_EXPERIMENT" "$FOLDER"
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS=suppressions=$E2E_DIR/lsan.supp:print_suppressions=0:exitcode=23
# Mesa's software GL driver is loaded into the program for the whole run:
# closing the X display unloads it before the leak check, and the blocks that
# its own globals still held would then be reported as leaks of no library
# that could be named. ASan need not come first among the loaded libraries.
MESA_DRIVER=$(compgen -G '/usr/lib/*/dri/swrast_dri.so' | head -n 1 || true)
readonly MESA_DRIVER
export ASAN_OPTIONS=verify_asan_link_order=0
pid=
x_server=

exit_steps=()

# Runs `command...` at the end of the test, once the program has ended.
at_exit() { exit_steps+=("$(printf '%q ' "$@")"); }

finish() {
  local status=$? step
  if [ -n "$pid" ]; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [ -n "$x_server" ]; then
    kill "$x_server" 2>/dev/null || true
    wait "$x_server" 2>/dev/null || true
  fi
  for step in "${exit_steps[@]}"; do eval "$step" || true; done
  if [ "$status" -ne 0 ] && [ -e "$work/stdout" ]; then
    echo "--- program stdout"; cat "$work/stdout" 2>/dev/null || true
    echo "--- program stderr"; cat "$work/stderr" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM INT  # the deadline: end through the clean-up

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs `command...` every tenth of a second until it succeeds; fails with
# "`what` within LONGEST_WAIT s" when it has not by then.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + LONGEST_WAIT))
  until "$@"; do
    ((SECONDS < deadline)) || fail "$what within $LONGEST_WAIT s"
    sleep 0.1
  done
}

# Starts Xvfb on the first free display, which it reports on a pipe once it
# accepts clients, and points DISPLAY at it. Only clients that hold this
# test's cookie may connect: the authority file's entry is a wildcard, since
# the display number is not known before the server has picked it. The server
# does not reset when its last client leaves: a program that connects during
# a reset would find no display.
start_x_server() {
  export XAUTHORITY=$work/Xauthority
  : >"$XAUTHORITY"
  local mit_magic_cookie_1=4d49542d4d414749432d434f4f4b49452d31 display_pipe number
  echo "ffff 0000 0000 0012 $mit_magic_cookie_1 0010 $(mcookie)" | xauth -q -f "$XAUTHORITY" nmerge -
  exec {display_pipe}< <(exec Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset \
    -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" 3>&1 >/dev/null 2>"$work/xvfb.log")
  x_server=$!
  read -r -t "$LONGEST_WAIT" -u "$display_pipe" number ||
    fail "Xvfb did not start within $LONGEST_WAIT s: $(cat "$work/xvfb.log")"
  exec {display_pipe}<&-
  export DISPLAY=:$number
}
start_x_server

# With E2E_FIRST_FRAME_DELAY_MS set, the program's first frame comes that
# many milliseconds late, as on a cold or busy machine (late_first_frame.cpp).
PRELOADED=$MESA_DRIVER
if [ -n "${E2E_FIRST_FRAME_DELAY_MS:-}" ]; then PRELOADED+=" $LATE_FIRST_FRAME_LIBRARY"; fi
readonly PRELOADED

start_program() {
  (cd "$FOLDER" && LD_PRELOAD=$PRELOADED exec "$PROGRAM" >"$work/stdout" 2>"$work/stderr") &
  pid=$!
}

# Starts the program on a blank screen and waits until the task has started
# up, which it has done once it has rewritten data/nick.dat (on every start,
# before its first frame), and then until it has drawn its first frame: the
# window is mapped well before, and stays black until then. Sets `window` to
# the program's window.
start_task() {
  wait_until "the screen did not clear after the last program" screen_is same "$BLANK_SCREEN"
  touch "$work/start"
  start_program
  wait_until "the task did not start up" started_up
  window=$(program_window)
  wait_until "the program drew no frame" screen_is different "$BLANK_SCREEN"
}

started_up() {
  grep -q '^Error: ' "$work/stderr" && fail "the program stopped at start-up: $(grep '^Error: ' "$work/stderr")"
  program_running || fail "the program ended during its start-up"
  [ "$FOLDER/data/nick.dat" -nt "$work/start" ]
}

program_running() { kill -0 "$pid" 2>/dev/null; }
program_ended() { ! program_running; }

# Sets `status` to the exit status of the program, once it has ended (waited
# for here, not in a subshell: only the parent can wait).
wait_for_exit() {
  wait_until "the program did not end" program_ended
  status=0
  wait "$pid" || status=$?
  pid=
}

# Sends the signal `name` (TERM, INT, HUP) to the program, which must end
# with the status 128 + the signal's number.
end_by_signal() {
  local name=$1 expected
  expected=$((128 + $(kill -l "$name")))
  kill "-$name" "$pid"
  wait_for_exit
  [ "$status" -eq "$expected" ] || fail "SIG$name ended the program with status $status, not $expected"
}

# `path` (in the experiment folder) holds only whole data lines: each ended by
# a line feed, with its 15 TAB-separated fields.
expect_whole_lines() {
  local path=$1
  [ -z "$(tail -c 1 "$FOLDER/$path")" ] || fail "$path ends with part of a line: $(tail -n 1 "$FOLDER/$path")"
  awk -F'\t' 'NR > 1 && NF != 15 { exit 1 }' "$FOLDER/$path" || fail "$path has a line without 15 fields"
}

# Prints the program's own window, which SDL marks with the program's pid.
program_window_found() {
  program_running || fail "the program ended before its window appeared"
  xdotool search --pid "$pid" 2>/dev/null | head -n 1 | grep .
}

# The id of the program's window, once it has appeared.
program_window() { wait_until "the program's window did not appear" program_window_found; }

# Prints the top-level window titled exactly `title`, if there is one. SDL's
# message box carries no pid, but this X server serves this test alone. Names
# are compared through getwindowname, which also reads titles that
# `xdotool search --name` cannot decode (the message box stores its WM_NAME
# with a nonstandard encoding).
window_titled_shown() {
  local title=$1 window
  for window in $(xdotool search --class '' 2>/dev/null); do
    if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$title" ]; then
      echo "$window"
      return
    fi
  done
  return 1
}

# As window_titled_shown, while the program runs.
window_titled_found() {
  local title=$1
  window_titled_shown "$title" && return
  program_running || fail "the program ended before a window titled \"$title\" appeared"
  return 1
}

# The id of the window titled `title`, once it has appeared.
window_titled() {
  local title=$1
  wait_until "no window titled \"$title\" appeared" window_titled_found "$title"
}

# The error report's end: closes the message box captioned "Error" with
# Return and waits for the program, which must end with status 255; `case`
# names the situation in the failure.
expect_error_exit() {
  local case=$1 box
  box=$(window_titled "Error")
  xdotool key --window "$box" Return
  wait_for_exit
  [ "$status" -eq 255 ] || fail "$case the program ended with status $status, not 255"
}

# Presses `key...` in the program's window `$window`.
press() { xdotool key --window "$window" "$@"; }

# Keeps the screen's pixels in $work/screen: the last bytes of xwd's dump,
# row by row, 32 bits each (blue, green, red and an unused byte). Its header's
# colour map holds pad bytes that xwd leaves unset, which would make one
# unchanged screen give several digests.
capture_screen() { xwd -root -silent | tail -c $((SCREEN_WIDTH * SCREEN_HEIGHT * 4)) >"$work/screen"; }

# The digest of the screen's pixels.
screen_digest() {
  capture_screen
  md5sum <"$work/screen" | cut -d' ' -f1
}

# Whether the screen shows each `colour x y` given, the colour as rrggbb.
screen_shows() {
  local blue green red
  capture_screen
  while [ $# -gt 0 ]; do
    read -r blue green red < <(od -An -tx1 -N3 -j $((($3 * SCREEN_WIDTH + $2) * 4)) "$work/screen")
    [ "$red$green$blue" = "$1" ] || return 1
    shift 3
  done
}

# The screen of an X server without windows, which each start waits for: the
# program's window is black like it until the first frame is drawn.
BLANK_SCREEN=$(screen_digest)
readonly BLANK_SCREEN

# Microseconds since the epoch.
microseconds() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# The screen's digest once it has stayed the same for SETTLED_MS.
settled_screen() {
  local previous current since
  local deadline=$((SECONDS + LONGEST_WAIT))
  previous=$(screen_digest)
  since=$(microseconds)
  while ((SECONDS < deadline)); do
    sleep 0.2
    current=$(screen_digest)
    if [ "$current" != "$previous" ]; then
      previous=$current
      since=$(microseconds)
    elif (($(microseconds) - since >= SETTLED_MS * 1000)); then
      echo "$current"
      return
    fi
  done
  fail "the screen kept changing for $LONGEST_WAIT s"
}

screen_is() {
  local relation=$1 digest=$2 current
  current=$(screen_digest)
  if [ "$relation" = same ]; then [ "$current" = "$digest" ]; else [ "$current" != "$digest" ]; fi
}

# Waits until the screen's digest is `digest` ("same") or is not
# ("different").
wait_for_screen() {
  local relation=$1 digest=$2
  wait_until "the screen did not become $relation (compared with before the key)" \
    screen_is "$relation" "$digest"
}

# Waits until the screen shows something new after `digest` and has then
# settled; prints the new digest.
next_settled_screen() {
  local digest=$1
  wait_for_screen different "$digest"
  settled_screen
}

# The configuration screen, once drawn: its red bar across the screen at two
# thirds of its height, its yellow bar down the middle (both seen away from
# the texts and the input fields).
configuration_screen_drawn() {
  screen_shows ff0000 $((SCREEN_WIDTH - 50)) $((SCREEN_HEIGHT * 2 / 3 + 1)) \
    ffff00 $((SCREEN_WIDTH / 2)) $((SCREEN_HEIGHT - 50))
}

# Waits for the configuration screen to be drawn and prints its digest once
# it has settled.
configuration_screen() {
  wait_until "the configuration screen was not drawn" configuration_screen_drawn
  settled_screen
}

# Prints `x y`, the centre of the response box of `button` (1 to 4): squares
# of a centimetre on the display, 3 cm apart and centred across the screen,
# their tops 3 cm below its middle.
response_box_centre() {
  local button=$1
  awk -v b="$button" -v w=$SCREEN_WIDTH -v h=$SCREEN_HEIGHT -v wcm=$DISPLAY_WIDTH_CM -v hcm=$DISPLAY_HEIGHT_CM \
    'BEGIN { print int(w / 2 + (3 * b - 7.5) * w / wcm), int(h / 2 + 3.5 * h / hcm) }'
}

# Whether the response box of `button` shows `colour` (rrggbb): grey
# (bbbbbb) during the finger check and the trials, green (00ff00) once the
# finger check has taken its key, white (ffffff) where no box is shown.
response_box_shows() {
  local button=$1 colour=$2
  # shellcheck disable=SC2046  # the centre's two coordinates
  screen_shows "$colour" $(response_box_centre "$button")
}

# Waits for `path` to exist in the experiment folder.
wait_for_file() {
  local path=$1
  wait_until "$path did not appear" test -e "$FOLDER/$path"
}

# The set-up that the configuration screen leaves for the default
# participant "000", right-handed: data/config.cfg checked, and the archived
# trial files in tfiles/. The first session's trial file is then `rows`
# (lines of five TAB-separated fields) when given.
configure_participant() {
  mkdir -p "$FOLDER/data" "$FOLDER/tfiles"
  printf 'ID\tNick\tAge\tSex\tHand\tWtCM\tHtCM\tLang\tChecked\n000\tAnon\t18\tF\tR\t%s\t%s\tEN\tY' \
    "$DISPLAY_WIDTH_CM" "$DISPLAY_HEIGHT_CM" >"$FOLDER/data/config.cfg"
  cp "$FOLDER"/archive/000/*.tfl "$FOLDER/tfiles/"
  if [ $# -gt 0 ]; then printf '%s\n' "$@" >"$FOLDER/tfiles/001.tfl"; fi
}

# The number of data lines of the first session (the lines after its header).
data_lines() { tail -n +2 "$FOLDER/data/001.dat" 2>/dev/null | wc -l; }
has_data_lines() { [ "$(data_lines)" -ge "$1" ]; }

# From the power screen of a started task to the session's start, with real
# key presses: Enter; on the volume test `key...` (none, or such as Up), then
# Enter, which starts the session. Leaves the volume test's digest in
# `screen`.
start_session() {
  screen=$(settled_screen)  # the power screen
  press Return
  screen=$(next_settled_screen "$screen")  # the volume test
  press "$@" Return
}

# Presses `key` until `condition...` holds, which is checked for two seconds
# after each press: a key is pressed again only when nothing came of it.
# Fails with `what` after twenty presses.
press_until() {
  local key=$1 what=$2
  shift 2
  for _ in {1..20}; do
    press "$key"
    for _ in {1..20}; do
      "$@" && return
      sleep 0.1
    done
  done
  fail "$what"
}

# Presses `key` until the finger check takes it as `button`'s, which its box
# shows in green: a key pressed before the finger check, during a rest, does
# nothing, nor does one that the check has taken already.
press_until_taken() {
  local key=$1 button=$2
  press_until "$key" "the finger check did not take $key as button $button's key" response_box_shows "$button" 00ff00
}

# The finger check of the right hand, once it comes, and the phase
# instructions after it: F, T and Y (buttons 1 to 3) are each pressed until
# taken; J ends the check, which the phase instructions follow at once.
# Leaves the phase instructions' digest in `screen`.
check_fingers() {
  local lit
  press_until_taken f 1
  press_until_taken t 2
  press_until_taken y 3
  lit=$(screen_digest)
  press j
  wait_for_screen different "$lit"
  screen=$(screen_digest)
}

# From the power screen of a started task to the first block's countdown: the
# session's start with Up on the volume test; the finger check of the right
# hand; a key on the phase instructions. Leaves the phase instructions'
# digest in `screen`.
run_to_first_block() {
  start_session Up
  wait_for_file data/001.dat
  check_fingers
  press space
}

# Waits for the next trial's picture to stay on screen (a rapid-response
# trial waits for its key) and leaves its digest in `screen`.
wait_for_trial() { screen=$(next_settled_screen "$screen"); }

# Presses `key` once and waits for data line `lines`: each press in a
# rapid-response trial is recorded.
press_and_record() {
  local key=$1 lines=$2
  press "$key"
  wait_until "pressing $key did not record data line $lines" has_data_lines "$lines"
}

block_time_written() { [ -s "$FOLDER/data/bt.dat" ]; }

# From the last rest, once the block time of the last block is written and
# the rest has taken the response boxes off, through the progress chart to
# the closing screen, a key on each; the program must then end by itself with
# status 0.
finish_session() {
  wait_until "the last block did not end" block_time_written
  wait_until "the last rest was not drawn" response_box_shows 1 ffffff
  screen=$(screen_digest)
  press space
  next_settled_screen "$screen" >/dev/null  # the progress chart
  press space  # to the closing screen
  wait_for_exit
  [ "$status" -eq 0 ] || fail "the session ended with status $status"
}

# Runs the first session, whose trial file holds one block of two
# rapid-response trials with targets 1 and 2 (keys F and T), through the last
# rest and the progress chart to the program's own end; the session must
# leave two data lines without null cells and its one block time.
run_two_rapid_trials_to_the_end() {
  local line=0 key
  start_task
  run_to_first_block
  for key in f t; do
    wait_for_trial
    press_and_record "$key" $((++line))
  done
  finish_session
  [ "$(data_lines)" -eq 2 ] || fail "data/001.dat has $(data_lines) data lines, not 2"
  grep -q null "$FOLDER/data/001.dat" && fail "a data line holds null cells"
  grep -Eqx '[0-9]+(\.[0-9]+)?' "$FOLDER/data/bt.dat" && [ "$(wc -l <"$FOLDER/data/bt.dat")" -eq 1 ] ||
    fail "data/bt.dat does not hold the one block time: $(cat "$FOLDER/data/bt.dat")"
}
