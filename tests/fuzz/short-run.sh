#!/usr/bin/env bash
# A short fuzz run of every reader: builds the libFuzzer targets with clang in their own build
# folder, then runs each for a few seconds from its seed corpus. Any crash, leak or hang fails.
#   short-run.sh SOURCE_DIR BUILD_DIR [SECONDS]
set -euo pipefail
source_dir=$1
build_dir=$2
seconds=${3:-10}

clangxx=$(command -v clang++-19 || true)
if [ -z "$clangxx" ]; then
  echo "SKIPPED: clang++-19 is not installed"
  exit 77
fi

targets=(fuzz_layout_reader fuzz_plist fuzz_armature_export)
mkdir -p "$build_dir"
log="$build_dir/short-run-build.log"
if ! { CC=clang-19 CXX=clang++-19 cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DFESTORIA_FUZZ=ON -DFESTORIA_TESTS=OFF -DFESTORIA_BENCH=OFF &&
       cmake --build "$build_dir" --target "${targets[@]}"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "FAILED: the fuzz targets did not build (whole log: $log)"
  exit 1
fi

declare -A corpus=([fuzz_layout_reader]=layout [fuzz_plist]=plist [fuzz_armature_export]=armature_export)
declare -A extra=([fuzz_layout_reader]="-dict=$source_dir/tests/fuzz/layout.dict")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  seeds="$source_dir/tests/fuzz/corpus/${corpus[$target]}"
  mkdir -p "$work/$target"
  echo "== $target: ${seconds}s"
  # Fresh inputs go to a scratch folder; the seeds stay as committed.
  # A fixed seed, so a run in CI repeats; longer runs (see CMakeLists.txt) explore further.
  if ! "$build_dir/tests/fuzz/$target" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$work/" ${extra[$target]:-} "$work/$target" "$seeds" >"$work/$target.log" 2>&1; then
    tail -n 40 "$work/$target.log"
    echo "FAILED: $target stopped with an error"
    exit 1
  fi
  tail -n 1 "$work/$target.log"
  if ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* >/dev/null 2>&1; then
    echo "FAILED: $target found an input that breaks it"
    exit 1
  fi
done
echo "fuzz short run: ${#targets[@]} targets, no failure"
