#!/usr/bin/env bash
# Sets up and builds everything if needed, then runs every test. Tests that
# need a real display start their own X server; the rest run offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --tests
ctest --test-dir build --output-on-failure -j "$(nproc)"
