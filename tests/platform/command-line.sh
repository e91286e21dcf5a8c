#!/usr/bin/env bash
# The festoria command line as a user meets it: help, version, refused options with exit code 2
# and one line on stderr, and a headless run that writes a PNG of the asked frame size.
# Usage: command-line.sh FESTORIA
set -uo pipefail

festoria=$1
. "$(dirname "$0")/../support/checks.sh"

# run ARGS...: festoria with stdout and stderr in files; the exit code in $code.
run() {
    "$festoria" "$@" >"$workdir/out" 2>"$workdir/err"
    code=$?
}

run --help
check "--help exited $code" test "$code" = 0
check "--help does not name --headless" grep -q -- "--headless" "$workdir/out"
run --version
check "--version exited $code" test "$code" = 0
check "--version printed '$(cat "$workdir/out")'" grep -qx "festoria [0-9][0-9.]*" "$workdir/out"

for args in "--bogus" "--frame 10" "--frames none" "--log-level loud" "--headless" "--seed -3"; do
    # shellcheck disable=SC2086
    run $args
    check "festoria $args exited $code, not 2" test "$code" = 2
    check "festoria $args: not one line on stderr" test "$(wc -l <"$workdir/err")" = 1
    check "festoria $args wrote to stdout" test ! -s "$workdir/out"
done

run --headless --frames 3 --frame 90x160 --shot "$workdir/shot.png" --log-level error
check "the headless run exited $code" test "$code" = 0
# The PNG header: signature, then the IHDR chunk with width and height as big-endian words.
size=$(od -An -tu1 -j16 -N8 "$workdir/shot.png" 2>/dev/null |
       awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
check "the headless shot is '$size', not 90x160" test "$size" = 90x160
run --headless --frames 1 --frame 90x160 --shot "$workdir/no/such/folder/shot.png" --log-level silent
check "a shot that cannot be written exited $code, not 1" test "$code" = 1

finish
