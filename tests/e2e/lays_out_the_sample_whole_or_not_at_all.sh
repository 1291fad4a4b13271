#!/usr/bin/env bash
# scripts/run lays out the sample experiment whole or not at all: on a disk
# too small for it the layout fails and leaves nothing behind, neither the
# folder nor a temporary one, and once there is room the next layout gives a
# whole copy. The disk is a small tmpfs, so the test is skipped where mounting
# one is not allowed.
# Called as: TEST LAY_OUT_EXPERIMENT SAMPLE_EXPERIMENT
set -euo pipefail
readonly LAY_OUT=$1
readonly SAMPLE=$2
disk=$(mktemp -d)
readonly FOLDER=$disk/experiment
trap 'umount -l "$disk" 2>/dev/null || true; rm -rf "$disk"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! refusal=$(mount -t tmpfs -o size=1m tmpfs "$disk" 2>&1); then
  echo "SKIP: a tmpfs cannot be mounted here: $refusal"
  exit 77
fi

"$LAY_OUT" "$SAMPLE" "$FOLDER" 2>/dev/null && fail "the sample experiment fitted on a 1 MiB disk"
[ -z "$(ls -A "$disk")" ] || fail "the failed layout left behind: $(ls -A "$disk")"

mount -o remount,size=64m "$disk"  # room for the sample
"$LAY_OUT" "$SAMPLE" "$FOLDER" || fail "the layout failed on a disk with room for it"
diff -r "$SAMPLE" "$FOLDER" || fail "the folder is not a whole copy of the sample experiment"
[ "$(stat -c %a "$FOLDER")" = "$(stat -c %a "$SAMPLE")" ] || fail "the folder's mode is $(stat -c %a "$FOLDER")"
[ "$(ls -A "$disk")" = experiment ] || fail "the layout left beside the folder: $(ls -A "$disk")"
echo "PASS"
