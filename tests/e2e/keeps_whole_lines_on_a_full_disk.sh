#!/usr/bin/env bash
# The disk that holds data/ fills up in the middle of a session: the program
# stops with an error that names the data file and the full disk, and the
# file holds only whole lines (15 TAB-separated fields, each line ended by a
# line feed). data/ is a small tmpfs, so the test is skipped where mounting
# one is not allowed.
source "$(dirname "$0")/common.sh"

readonly DATA=$FOLDER/data
mkdir -p "$DATA"
if ! mount -t tmpfs -o size=1m tmpfs "$DATA" 2>"$work/mount.log"; then
  echo "SKIP: a tmpfs cannot be mounted here: $(cat "$work/mount.log")"
  exit 77
fi
at_exit umount -l "$DATA"

touch "$FOLDER/debug.txt"  # short countdown
configure_participant $'1\t-\t-\t-\t-' $'1\tfalse\t1\t1\t999'
start_task
run_to_first_block
wait_for_trial
# A key that is no response key writes a line and leaves the trial waiting.
press_and_record a 1
press_and_record a 2
dd if=/dev/zero of="$DATA/filler" bs=4k 2>/dev/null || true  # until the disk is full

error_reported() { grep -q '^Error: ' "$work/stderr"; }
# Each line fits in the data file's last block until one crosses into a block
# that the full disk cannot give: the press that writes it ends the session.
for ((line = 3; ; ++line)); do
  press a
  wait_until "pressing a neither recorded data line $line nor reported an error" \
    eval 'has_data_lines $line || error_reported'
  error_reported && break
  ((line < 1000)) || fail "1000 data lines fitted on the full disk"
done
expect_error_exit "on the full disk"
grep -q 'data/001.dat: No space left on device' "$work/stderr" ||
  fail "the error does not name data/001.dat and the full disk: $(grep '^Error: ' "$work/stderr")"

expect_whole_lines data/001.dat
[ "$(data_lines)" -ge 2 ] || fail "the lines written before the disk filled up are gone"
echo "PASS"
