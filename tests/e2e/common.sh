# Shared by the end-to-end tests, which are called as: TEST PROGRAM SAMPLE_EXPERIMENT.
# Each test re-runs itself on its own Xvfb screen, copies the sample
# experiment into a fresh folder and runs the program there, silently and
# without leak reports (the system libraries leak).
set -euo pipefail

readonly SCREEN_WIDTH=1280
readonly SCREEN_HEIGHT=1024

if [ -z "${E2E_DISPLAY_READY:-}" ]; then
  exec timeout 55 xvfb-run -a -s "-screen 0 ${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" \
    env E2E_DISPLAY_READY=1 "$0" "$@"
fi

readonly PROGRAM=$1
readonly SAMPLE_EXPERIMENT=$2
work=$(mktemp -d)
readonly FOLDER=$work/experiment
cp -r "$SAMPLE_EXPERIMENT" "$FOLDER"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
pid=

finish() {
  local status=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
  if [ "$status" -ne 0 ]; then
    echo "--- program stdout"; cat "$work/stdout" 2>/dev/null || true
    echo "--- program stderr"; cat "$work/stderr" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_program() {
  (cd "$FOLDER" && exec "$PROGRAM" >"$work/stdout" 2>"$work/stderr") &
  pid=$!
}

# Sets `status` to the exit status of the program, which must end within
# `seconds` (waited for here, not in a subshell: only the parent can wait).
wait_for_exit() {
  local seconds=$1
  for ((tenth = 0; tenth < seconds * 10; ++tenth)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end within $seconds s"
  status=0
  wait "$pid" || status=$?
  pid=
}

# The id of the top-level window titled exactly `title`, waiting up to
# `seconds` for it. Names are compared through getwindowname, which also
# reads titles that `xdotool search --name` cannot decode (SDL's message box
# stores its WM_NAME with a nonstandard encoding).
window_titled() {
  local title=$1 seconds=$2 window
  for ((tenth = 0; tenth < seconds * 10; ++tenth)); do
    for window in $(xdotool search --class '' 2>/dev/null); do
      if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$title" ]; then
        echo "$window"
        return
      fi
    done
    kill -0 "$pid" 2>/dev/null || fail "the program ended before a window titled \"$title\" appeared"
    sleep 0.1
  done
  fail "no window titled \"$title\" appeared within $seconds s"
}

screen_digest() { xwd -root -silent | md5sum | cut -d' ' -f1; }

# The screen's digest once it has stayed the same for a second.
settled_screen() {
  local previous current unchanged=0
  previous=$(screen_digest)
  for ((i = 0; i < 100; ++i)); do
    sleep 0.2
    current=$(screen_digest)
    if [ "$current" = "$previous" ]; then
      ((++unchanged < 5)) || { echo "$current"; return; }
    else
      unchanged=0
    fi
    previous=$current
  done
  fail "the screen kept changing"
}

# Waits up to `seconds` for `path` to exist in the experiment folder.
wait_for_file() {
  local path=$1 seconds=$2
  for ((tenth = 0; tenth < seconds * 10; ++tenth)); do
    [ -e "$FOLDER/$path" ] && return
    sleep 0.1
  done
  fail "$path did not appear within $seconds s"
}

# Waits up to 10 s until the screen's digest is `expected` ("same") or is
# not ("different").
wait_for_screen() {
  local relation=$1 digest=$2 current
  for ((tenth = 0; tenth < 100; ++tenth)); do
    current=$(screen_digest)
    if [ "$relation" = same ] && [ "$current" = "$digest" ]; then return; fi
    if [ "$relation" = different ] && [ "$current" != "$digest" ]; then return; fi
    sleep 0.1
  done
  fail "the screen did not become $relation (compared with before the key)"
}
