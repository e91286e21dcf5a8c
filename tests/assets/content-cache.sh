#!/usr/bin/env bash
# The content cache: an unchanged recipe keeps its file, a changed one is made again, a file
# removed by hand comes back, and a file no recipe makes any more leaves the pack.
# Usage: content-cache.sh ASSETGEN ASSETS
set -uo pipefail
ASSETGEN=$1
ASSETS=$2
. "$(dirname "$0")/lib.sh"

cp -r "$ASSETS" "$workdir/src"
pack=$workdir/pack
generate "$workdir/src" "$pack"
check "first run exited $code: $(cat "$workdir/stderr")" test "$code" = 0
pictures=$(grep -o 'pictures *[0-9]*' "$workdir/stdout" | grep -o '[0-9]*$')

# made GROUP N: the last run reported N files of GROUP made.
made() { grep -qE "^assetgen: $1 +[0-9]+ \($2 made," "$workdir/stdout"; }

touch -d '2001-01-01' "$pack/artbase/hand.png"
generate "$workdir/src" "$pack"
check "unchanged run exited $code" test "$code" = 0
for group in pictures sounds music voices fonts; do
    check "unchanged run made $group: $(grep "$group" "$workdir/stdout")" made "$group" 0
done
check "an unchanged picture was written again" test "$(date -r "$pack/artbase/hand.png" +%Y)" = 2001

python3 - "$workdir/src/pictures/common.json" <<'PY'
import sys
p = sys.argv[1]
t = open(p).read()
open(p, 'w').write(t.replace('"fill": "sky", "outline": 3}', '"fill": "mint", "outline": 3}', 1))
PY
before=$(md5sum <"$pack/artbase/hand.png")
generate "$workdir/src" "$pack"
check "one changed picture: $(grep pictures "$workdir/stdout")" made pictures 1
check "the changed picture kept its old bytes" test "$(md5sum <"$pack/artbase/hand.png")" != "$before"

rm "$pack/sound/camera.mp3"
generate "$workdir/src" "$pack"
check "a removed file was not made again: $(grep sounds "$workdir/stdout")" made sounds 1
check "the removed file is still missing" test -s "$pack/sound/camera.mp3"

rm "$workdir/src/voices/girls.json"
generate "$workdir/src" "$pack"
check "without its recipe, a voice line stays in the pack" test ! -e "$pack/sound/Mirthwell/3.mp3"
check "the manifest still lists a removed voice line" bash -c "! grep -q Mirthwell '$pack/assetpack.json'"
check "pictures count changed: $(grep pictures "$workdir/stdout")" grep -qE "pictures +$pictures \(0 made" "$workdir/stdout"
finish
