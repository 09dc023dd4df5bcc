#!/bin/sh
# The full soak under the sanitizer build: 200 regular stages, 10 endless and 10 challenge runs.
# Run by hand from the repository root (takes a while); extra arguments go to match-soak.
set -e
cmake --preset asan >/dev/null
cmake --build --preset asan -j6 --target match-soak
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan.supp \
  ./build/asan/tools/match-soak/match-soak "$@"
