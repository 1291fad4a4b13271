#!/usr/bin/env bash
# A termination signal that arrives while the error box is up ends the
# program as one during a session does: the status 128 + the signal's number
# and the line naming the session on stderr. SDL shows the box from a child
# process, which must end too: nothing of the program may stay behind with
# the box, the frozen full-screen window or the experiment's files open.
# SIGTERM after a session-start refusal, SIGINT after a missing picture.
source "$(dirname "$0")/common.sh"

# A zombie counts as gone: it holds no files and no X connection.
box_process_gone() { [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
no_window_titled() { ! window_titled_shown "$1"; }
folder_closed() { [ -z "$(find /proc/[0-9]*/fd -lname "$FOLDER/*" -print -quit 2>/dev/null)" ]; }

# Sends the signal `name` while the error box is up; the program must end
# with its status and `line` last on stderr, and take the box along.
expect_box_ended_by() {
  local name=$1 line=$2 box_processes=() box_process
  window_titled "Error" >/dev/null
  read -r -a box_processes <"/proc/$pid/task/$pid/children" || true
  ((${#box_processes[@]} > 0)) || fail "the error box is up, but the program has no child process"
  end_by_signal "$name"
  [ "$(tail -n 1 "$work/stderr")" = "$line" ] || fail "after SIG$name stderr ends with: $(tail -n 1 "$work/stderr")"
  for box_process in "${box_processes[@]}"; do
    wait_until "the box's process $box_process outlived the program" box_process_gone "$box_process"
  done
  wait_until "the error box stayed up" no_window_titled "Error"
  wait_until "the program's window stayed up" no_window_titled "QELT Task"
  wait_until "a process still holds the experiment's files open" folder_closed
}

readonly NOT_STARTED="no session had started, so no data file was made"

configure_participant $'1\t-\t-\t-\t-' $'1\tfalse\t1\t5\t999'
start_task
start_session  # which the trial file's row 2 refuses
expect_box_ended_by TERM "Ended by SIGTERM: $NOT_STARTED"

rm "$FOLDER/img/3.svg"
start_program
expect_box_ended_by INT "Ended by SIGINT: $NOT_STARTED"
echo "PASS"
