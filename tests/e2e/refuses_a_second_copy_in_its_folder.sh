#!/usr/bin/env bash
# One copy of the program per experiment folder. A second copy started in the
# folder of a running one ends at once: its one line on stderr names the
# folder and says that another copy runs there, it shows the error box but no
# window of its own, ends with status 255 and changes nothing in the folder.
# The first copy runs on and takes keys. Once it is killed with SIGKILL, which
# leaves it no time to clean up, a new start works.
source "$(dirname "$0")/common.sh"

# Each file and folder in the experiment folder, with its size and its time
# of last change.
folder_state() { find "$FOLDER" -printf '%P %s %T@\n' | sort; }

configure_participant $'1\t-\t-\t-\t-' $'1\tfalse\t1\t1\t999'
start_task
readonly FIRST=$pid
before=$(folder_state)

(cd "$FOLDER" && LD_PRELOAD=$PRELOADED exec "$PROGRAM" >"$work/second.stdout" 2>"$work/second.stderr") &
pid=$!
window_titled "Error" >/dev/null
[ -z "$(xdotool search --pid "$pid" 2>/dev/null)" ] || fail "the second copy opened a window of its own"
expect_error_exit "refused as the second copy,"
expected="Error: another copy of QELT Task is already running in the experiment folder $FOLDER; only one copy can run in a folder at a time"
[ "$(cat "$work/second.stderr")" = "$expected" ] || fail "the second copy wrote on stderr: $(cat "$work/second.stderr")"
[ "$(folder_state)" = "$before" ] || fail "the second copy changed the folder: $(diff <(echo "$before") <(folder_state))"

pid=$FIRST
start_session
wait_for_file data/001.dat
kill -KILL "$pid"
wait_for_exit

start_task
end_by_signal TERM
echo "PASS"
