#!/usr/bin/env bash
# Sets up a fresh machine, builds the game in Release and runs it; every
# argument goes to the game (./game.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset release >/dev/null
cmake --build --preset release --target game -j"$jobs"
exec ./build/release/app/game "$@"
