#!/usr/bin/env bash
# scripts/run lays out the sample experiment in a folder that does not exist
# yet or that a researcher made first and left empty, whole or not at all: on
# a disk too small for it the layout fails and leaves the folder as it was
# (none, or empty) and no temporary folder, and once there is room the next
# layout gives a whole copy. An empty folder keeps its own owner and
# permissions, and is laid out also where its parent may not be written. A
# folder that holds anything, an experiment laid out before, someone's files
# or a dotfile alone, is left as it is. The small disk is a tmpfs, so that
# part of the test is skipped where mounting one is not allowed.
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
# Folders that hold only a dotfile, as a repository or a Mac's Finder leaves.
mkdir -p "$work/a-repository/.git"
echo "ref: refs/heads/main" >"$work/a-repository/.git/HEAD"
mkdir "$work/seen-by-a-mac"
echo "finder" >"$work/seen-by-a-mac/.DS_Store"
for folder in someones-files made-first a-repository seen-by-a-mac; do
  before=$(folder_state "$work/$folder")
  "$LAY_OUT" "$SAMPLE" "$work/$folder" || fail "the layout failed on $folder, which holds files"
  [ "$(folder_state "$work/$folder")" = "$before" ] || fail "the layout changed $folder, which holds files"
done
[ "$(ls -A "$work")" = "$(printf 'a-repository\nmade-first\nseen-by-a-mac\nsomeones-files')" ] ||
  fail "the layouts left beside: $(ls -A "$work")"

# An empty folder made for a user (nobody here) in a shared place that only
# root may write: the user lays it out, nothing is made beside it, and it
# keeps its owner and mode. The script and the sample are copied where the
# user may read them.
if [ "$(id -u)" = 0 ]; then
  readonly SHARED=$work/shared
  mkdir -m 755 "$SHARED" "$SHARED/readable"
  chmod 755 "$work"
  cp "$LAY_OUT" "$SHARED/readable/lay-out-experiment"
  cp -r "$SAMPLE" "$SHARED/readable/sample"
  chmod -R a+rX "$SHARED/readable"
  mkdir -m 750 "$SHARED/for-nobody"
  chown nobody: "$SHARED/for-nobody"
  runuser -u nobody -- "$SHARED/readable/lay-out-experiment" "$SHARED/readable/sample" "$SHARED/for-nobody" ||
    fail "the user could not lay out the empty folder made for them"
  diff -r "$SAMPLE" "$SHARED/for-nobody" || fail "the folder made for the user is not a whole copy of the sample"
  [ "$(stat -c '%U %a' "$SHARED/for-nobody")" = "nobody 750" ] ||
    fail "the folder made for the user became $(stat -c '%U %a' "$SHARED/for-nobody")"
  [ "$(ls -A "$SHARED")" = "$(printf 'for-nobody\nreadable')" ] || fail "the layout left beside: $(ls -A "$SHARED")"
else
  echo "the layout by another user is not tested: it needs root to make the folder for them" >&2
fi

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
