#!/usr/bin/env bash
# Picture families: one entry with "each" makes a picture per member, with "{...}" worked out in
# its names, sizes, colours and in the parts it uses; a member is remade only when what it is made
# from changes; and a bad family fails with a message naming the place and the member.
# Usage: families.sh ASSETGEN
set -uo pipefail
ASSETGEN=$1
. "$(dirname "$0")/lib.sh"

src=$workdir/src
mkdir -p "$src/pictures"
echo '{}' >"$src/style.json"
echo '{"files": []}' >"$src/fonts.json"
cat >"$src/pictures/family.json" <<'JSON'
{"let": {"colours": ["#ff0000", "#00ff00"], "w": "{10 + 2 * i}",
         "looks": [{"fill": "{colours[0]}"}, {"fill": "{colours[1]}"}], "key": "fill"},
 "parts": {"swatch": {"rect": [0, 0, "{w}", 10], "fill": "{colours[i]}", "outline": false, "shade": 0},
           "framed": [{"use": "swatch"}]},
 "pictures": [
  {"name": "dots/dot{i}.png", "each": {"i": 3}, "size": ["{w}", 10], "shapes": [{"use": "swatch"}]},
  {"name": "grid/t{t}_{i}.png", "each": {"t": [1, 2], "i": 2}, "let": {"w": 8},
   "size": ["{w * t}", "{4 + i}"], "shapes": [{"rect": [0, 0, 4, 4], "fill": "{looks[i + t][key]}", "outline": false, "shade": 0}]},
  {"name": "plain/{i}.png", "size": [4, 4], "shapes": [{"rect": [0, 0, 4, 4], "fill": "#0000ff"}]},
  {"name": "plain/swatch.png", "size": [6, 6], "shapes": [{"use": "framed", "let": {"w": 6, "i": 1}}]},
  {"name": "both/{k}.png", "each": {"k": 2}, "size": [4, 4], "shapes": [{"use": "swatch", "let": {"i": "{1 - k}"}}]},
  {"name": "plain/counted.png", "size": [6, 2], "shapes": [{"repeat": 3, "as": "k", "shapes": [
    {"rect": ["{2 * k}", 0, 2, 2], "fill": "{colours[k]}", "outline": false, "shade": 0}]}]},
  {"name": "many/{i}.png", "each": {"i": 8}, "size": [2, 2], "shapes": [{"rect": [0, 0, 2, 2], "fill": "#000000"}]}
 ]}
JSON

# png FILE [X]: "width height r g b" of the picture and of pixel X (default 0) of its first row.
png() {
    python3 - "$1" "${2:-0}" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
width, height = struct.unpack('>II', data[16:24])
step = 4 if data[25] == 6 else 3  # cairo leaves the alpha out of a picture with none
pos, idat = 8, b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    if kind == b'IDAT':
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(idat)
kind, row = raw[0], bytearray(raw[1:1 + step * width])
for i in range(step, len(row)):  # the first row has nothing above it
    left = row[i - step]
    row[i] = (row[i] + (left if kind in (1, 4) else left // 2 if kind == 3 else 0)) & 255
x = int(sys.argv[2])
print(width, height, *row[step * x:step * x + 3])
PY
}
# expect FILE "W H R G B" [X]
expect() { check "$1 at ${3:-0} is $(png "$1" "${3:-0}" 2>&1), not $2" test "$(png "$1" "${3:-0}" 2>&1)" = "$2"; }

pack=$workdir/pack
generate "$src" "$pack"
check "the family pack exited $code: $(cat "$workdir/stderr")" test "$code" = 0
check "pictures made: $(grep pictures "$workdir/stdout")" grep -qE "pictures +20 \(20 made" "$workdir/stdout"
# Sizes from the member's variable through a file-wide let; the list of two colours cycles.
expect "$pack/dots/dot0.png" "10 10 255 0 0"
expect "$pack/dots/dot1.png" "12 10 0 255 0"
expect "$pack/dots/dot2.png" "14 10 255 0 0"
# Two variables, one starting at 1; the entry's own w wins over the file's; a list of objects
# whose values use another list.
expect "$pack/grid/t1_0.png" "8 4 0 255 0"
expect "$pack/grid/t1_1.png" "8 5 255 0 0"
expect "$pack/grid/t2_0.png" "16 4 255 0 0"
expect "$pack/grid/t2_1.png" "16 5 0 255 0"
# Without "each", braces are only letters; a part that a "use" gives names works them out
# anywhere, and so do the parts it uses; the family's own names lie underneath.
check "a plain entry was worked out as a family" test -s "$pack/plain/{i}.png"
expect "$pack/plain/swatch.png" "6 6 0 255 0"
expect "$pack/both/0.png" "4 4 0 255 0"
expect "$pack/both/1.png" "4 4 255 0 0"
# A repeat "as" a name works its shapes out per copy.
expect "$pack/plain/counted.png" "6 2 255 0 0" 0
expect "$pack/plain/counted.png" "6 2 0 255 0" 3
expect "$pack/plain/counted.png" "6 2 255 0 0" 5

# The contact sheet shows the first six members of a family: 12 + 6 pictures, three rows of six
# cells 246 points high below a gap of 12.
generate "$src" "$pack" --contact-sheet "$workdir/sheet.png"
check "the contact sheet is $(png "$workdir/sheet.png" | cut -d' ' -f1-2), not 1284 750" test "$(png "$workdir/sheet.png" | cut -d' ' -f1-2)" = "1284 750"

# The second colour is used by dot1 (through the part), t1_0, t2_1, the swatch, both/0 and the
# counted row only.
sed -i 's/"#00ff00"/"#0000ff"/' "$src/pictures/family.json"
generate "$src" "$pack"
check "one colour changed: $(grep pictures "$workdir/stdout")" grep -qE "pictures +20 \(6 made" "$workdir/stdout"
expect "$pack/dots/dot1.png" "12 10 0 0 255"
expect "$pack/grid/t2_1.png" "16 5 0 0 255"

# damage ^ words the message must hold (every message also names the file)
cases=(
  "s/colours\[i\]}/colour[i]}/^parts.swatch.fill: \"{colour[i]}\": unknown name \"colour\" (in the member i=0)"
  "s/\"i\": 3}/\"i\": 0}/^pictures[0].each.i: a family needs at least one member"
  "s/\"t\": \[1, 2\]/\"t\": [2, 1]/^the last of a range comes before its first"
  "s/{10 + 2 \* i}/{10 \/ (1 - i)}/^division by zero (in the member i=1)"
  "s/\"let\": {\"w\": 8}/\"let\": {\"w\": \"{w + 1}\"}/^\"w\" is defined through itself"
  "s/\"let\": {\"w\": 8}/\"let\": {\"t\": 8}/^pictures[1].let.t: \"t\" is also a variable of \"each\""
  "s/{4 + i}/{4 + i/^a \"{\" without its \"}\""
  "s/{4 + i}/{4 + }/^\"{4 + }\": the expression ends too early"
  "s/\"{w \* t}\"/\"t{colours}\"/^which only a string of its own can take"
  "s/dot{i}.png/dot.png/^is named twice (in the member i=1)"
  "s/looks\[i + t\]\[key\]/looks[i + t].colour/^.colour needs an object with \"colour\""
  "s/\"key\": \"fill\"/\"key\": \"paint\"/^[\"paint\"] needs a key of"
  "s/\"let\": {\"i\": \"{1 - k}\"}/\"let\": {\"k\": 0}/^\"k\" is a variable of \"each\" and keeps its value"
  "s/\"size\": \[4, 4\], \"shapes\": \[{\"rect\"/\"size\": [4, 4], \"shapes\": [{\"let\": {}, \"rect\"/^\"let\" gives names to a part"
)
for entry in "${cases[@]}"; do
    IFS='^' read -r damage words <<<"$entry"
    rm -rf "$workdir/bad"
    cp -r "$src" "$workdir/bad"
    sed -i "$damage" "$workdir/bad/pictures/family.json"
    check "$damage: the damage did not change the recipe" bash -c "! cmp -s '$src/pictures/family.json' '$workdir/bad/pictures/family.json'"
    generate "$workdir/bad" "$workdir/badpack"
    check "$damage: the generator exited $code" test "$code" = 1
    check "$damage: the message does not name the file: $(cat "$workdir/stderr")" grep -qF "$workdir/bad/pictures/family.json" "$workdir/stderr"
    check "$damage: the message lacks '$words': $(cat "$workdir/stderr")" grep -qF "$words" "$workdir/stderr"
done
finish
