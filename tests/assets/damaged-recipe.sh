#!/usr/bin/env bash
# A damaged source fails the build with a message that names the file, and leaves no pack that
# looks complete: the manifest, written last, is gone, and the earlier files are still whole.
# Usage: damaged-recipe.sh ASSETGEN ASSETS
set -uo pipefail
ASSETGEN=$1
ASSETS=$2
. "$(dirname "$0")/lib.sh"

generate "$ASSETS" "$workdir/good"
check "the undamaged pack exited $code: $(cat "$workdir/stderr")" test "$code" = 0

# file ^ python expression turning the text t into the damaged text ^ words the message must hold
cases=(
  "pictures/common.json^t[:len(t)//2]^not valid JSON"
  "pictures/chooser.json^t.replace('\"circle\"', '\"circel\"', 1)^unknown key \"circel\""
  "pictures/loading.json^t.replace('\"fill\": \"mint\"', '\"fill\": \"minty\"', 1)^unknown colour \"minty\""
  "pictures/common.json^t.replace('\"use\": \"round_button\"', '\"use\": \"round_buton\"', 1)^unknown part"
  "sounds/general.json^t.replace('\"wave\": \"sine\"', '\"wave\": \"sinus\"', 1)^unknown wave \"sinus\""
  "music/little-kings-and-queens.json^t.replace('E5/1 G5/1 E5/1 |', 'E5/1 G5/1 |', 1)^bar 1 lasts 2 beats"
  "fonts.json^t.replace('Andika-Regular.ttf\", \"from\": \"', 'Andika-Regular.ttf\", \"from\": \"/nowhere', 1)^is missing"
  "layouts/Broken.csb^'{\"nodes\": [}'^not valid JSON"
)
for entry in "${cases[@]}"; do
    IFS='^' read -r file damage words <<<"$entry"
    rm -rf "$workdir/src" "$workdir/pack"
    cp -r "$ASSETS" "$workdir/src"
    cp -r "$workdir/good" "$workdir/pack"
    mkdir -p "$(dirname "$workdir/src/$file")"
    touch "$workdir/src/$file"
    python3 -c "import sys; p=sys.argv[1]; t=open(p).read(); open(p,'w').write($damage)" "$workdir/src/$file"
    check "$file: the damage did not change it" bash -c "! cmp -s '$ASSETS/$file' '$workdir/src/$file'"
    generate "$workdir/src" "$workdir/pack"
    check "$file: damaged, the generator exited $code" test "$code" = 1
    check "$file: the message does not name the file: $(cat "$workdir/stderr")" grep -qF "$workdir/src/$file" "$workdir/stderr"
    check "$file: the message lacks '$words': $(cat "$workdir/stderr")" grep -qF "$words" "$workdir/stderr"
    check "$file: a manifest was left as if the pack were complete" test ! -e "$workdir/pack/assetpack.json"
    check "$file: an earlier picture was damaged" cmp -s "$workdir/good/artbase/hand.png" "$workdir/pack/artbase/hand.png"
    leftovers=$(find "$workdir/pack" -name '*.tmp*')
    check "$file: temporary files left: $leftovers" test -z "$leftovers"
done
finish
