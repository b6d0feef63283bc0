#!/usr/bin/env bash
# Sets up a fresh machine, builds everything with warnings as errors, and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs" --timeout 600 "$@"
