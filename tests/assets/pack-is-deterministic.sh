#!/usr/bin/env bash
# The same recipes give the same pack, byte for byte, whatever the number of threads; nothing in
# it carries a time stamp.
# Usage: pack-is-deterministic.sh ASSETGEN ASSETS
set -uo pipefail
ASSETGEN=$1
ASSETS=$2
. "$(dirname "$0")/lib.sh"

generate "$ASSETS" "$workdir/one" --jobs 1
check "first pack exited $code: $(cat "$workdir/stderr")" test "$code" = 0
generate "$ASSETS" "$workdir/two" --jobs 4
check "second pack exited $code: $(cat "$workdir/stderr")" test "$code" = 0
check "the two packs differ: $(diff -rq "$workdir/one" "$workdir/two" 2>&1 | head -5)" diff -rq "$workdir/one" "$workdir/two"

check "the pack has no manifest" test -s "$workdir/one/assetpack.json"
for path in artbase/hand.png "sound/bg/Little kings and  queens.mp3" sound/general/button_general.mp3 fonts/Andika-Regular.ttf; do
    check "the pack lacks $path" test -s "$workdir/one/$path"
done
# PNG time chunks and ID3 tags are where dates hide.
stamped=$(grep -rlE --binary-files=binary 'tIME|^ID3' "$workdir/one" --include='*.png' --include='*.mp3' || true)
check "files with a time stamp: $stamped" test -z "$stamped"
finish
