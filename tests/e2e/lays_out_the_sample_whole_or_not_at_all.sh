#!/usr/bin/env bash
# scripts/run lays out the sample experiment in a folder that does not exist
# yet or that a researcher made first and left empty, whole or not at all: on
# a disk too small for it the layout fails and leaves the folder as it was
# (none, or empty) and no temporary folder, and once there is room the next
# layout gives a whole copy. An empty folder keeps its own permissions. A
# folder that holds anything, an experiment laid out before or someone's
# files, is left as it is. The small disk is a tmpfs, so that part of the test
# is skipped where mounting one is not allowed.
# Called as: TEST LAY_OUT_EXPERIMENT SAMPLE_EXPERIMENT
set -euo pipefail
readonly LAY_OUT=$1
readonly SAMPLE=$2
work=$(mktemp -d)
readonly DISK=$work/disk
trap 'umount -l "$DISK" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Each file and folder under $1, with its mode, size and time of last change.
folder_state() { find "$1" -printf '%P %m %s %T@\n' | sort; }

mkdir -m 750 "$work/made-first"
"$LAY_OUT" "$SAMPLE" "$work/made-first" || fail "the layout into an empty folder failed"
diff -r "$SAMPLE" "$work/made-first" || fail "the empty folder is not a whole copy of the sample experiment"
[ "$(stat -c %a "$work/made-first")" = 750 ] || fail "the empty folder's mode became $(stat -c %a "$work/made-first")"

mkdir "$work/someones-files"
echo "notes" >"$work/someones-files/notes.txt"
mkdir -p "$work/made-first/data"
echo "session 001" >"$work/made-first/data/001.dat"
for folder in someones-files made-first; do
  before=$(folder_state "$work/$folder")
  "$LAY_OUT" "$SAMPLE" "$work/$folder" || fail "the layout failed on $folder, which holds files"
  [ "$(folder_state "$work/$folder")" = "$before" ] || fail "the layout changed $folder, which holds files"
done
[ "$(ls -A "$work")" = "$(printf 'made-first\nsomeones-files')" ] || fail "the layouts left beside: $(ls -A "$work")"

mkdir "$DISK"
if ! refusal=$(mount -t tmpfs -o size=1m tmpfs "$DISK" 2>&1); then
  echo "SKIP: a tmpfs cannot be mounted here: $refusal"
  exit 77
fi
for made_first in false true; do
  if $made_first; then mkdir "$DISK/experiment"; fi
  "$LAY_OUT" "$SAMPLE" "$DISK/experiment" 2>/dev/null && fail "the sample experiment fitted on a 1 MiB disk"
  if $made_first; then
    [ "$(ls -A "$DISK")" = experiment ] || fail "the failed layout left beside the empty folder: $(ls -A "$DISK")"
    [ -z "$(ls -A "$DISK/experiment")" ] || fail "the failed layout left in the empty folder: $(ls -A "$DISK/experiment")"
    rmdir "$DISK/experiment"
  fi
  [ -z "$(ls -A "$DISK")" ] || fail "the failed layout left behind: $(ls -A "$DISK")"
done

mount -o remount,size=64m "$DISK"  # room for the sample
"$LAY_OUT" "$SAMPLE" "$DISK/experiment" || fail "the layout failed on a disk with room for it"
diff -r "$SAMPLE" "$DISK/experiment" || fail "the folder is not a whole copy of the sample experiment"
[ "$(stat -c %a "$DISK/experiment")" = "$(stat -c %a "$SAMPLE")" ] || fail "the folder's mode is $(stat -c %a "$DISK/experiment")"
[ "$(ls -A "$DISK")" = experiment ] || fail "the layout left beside the folder: $(ls -A "$DISK")"
echo "PASS"
