#!/usr/bin/env bash
# Sets up and builds everything if needed, checks that every C++ source is
# formatted as .clang-format says, then runs every test; then builds
# the program and its tests again with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs them all there too, with
# each fuzz target replaying its corpus. Tests that need a real display start
# their own X server; the rest run offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --tests
tools/check_format.sh
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"

tools/build_sanitized.sh build-asan
source tools/sanitizer_env.sh
ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$(nproc)"

# A short campaign of each fuzz target from a fixed seed: finds what no
# corpus input reaches, and a finding reproduces with the same command.
FUZZ_SEED=1 tools/fuzz.sh 25 fuzz_picture_bitmap fuzz_picture_icon fuzz_picture_jpeg fuzz_jpeg_dc_scans fuzz_picture_png \
    fuzz_exif fuzz_project_reader fuzz_project_round_trip fuzz_panel_file fuzz_paste_against_file \
    fuzz_picture_bounds
