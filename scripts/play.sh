#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it in a window.
# Extra arguments go to festoria (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target festoria
exec build/release/platform/festoria "$@"
