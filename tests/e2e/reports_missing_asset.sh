#!/usr/bin/env bash
# A missing picture stops the program at start-up: the call stack on stdout,
# the error naming the file on stderr, a message box titled "Error" that
# Return closes, and the status 255.
source "$(dirname "$0")/common.sh"

rm "$FOLDER/img/3.svg"
start_program
expect_error_exit "without img/3.svg"
grep -q '^Called from ' "$work/stdout" || fail "no \"Called from\" lines on stdout"
grep -q 'img/3.svg' "$work/stderr" || fail "the error does not name img/3.svg"
echo "PASS"
