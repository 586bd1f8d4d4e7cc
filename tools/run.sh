#!/usr/bin/env bash
# Sets up and builds if needed, then starts Vantrel.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
exec build/vantrel
