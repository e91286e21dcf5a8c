#!/usr/bin/env bash
# Two runs of the game on one data folder: what the first stores, the second finds.
#   two-runs.sh FESTORIA SCRIPT_DIR WORK_DIR
set -euo pipefail
festoria=$1
scripts=$2
data=$3/data
rm -rf "$data"
mkdir -p "$data"
for script in "$scripts"/*.fest; do
  echo "== $(basename "$script")"
  "$festoria" --headless --frame 540x960 --data-dir "$data" --script "$script"
done
