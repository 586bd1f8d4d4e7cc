#!/usr/bin/env bash
# Prints which folder of src/ includes headers of which other folder, one
# "from -> to" line a pair, read from the #include lines of the sources.
set -euo pipefail
cd "$(dirname "$0")/../src"
for folder in */; do
    from=${folder%/}
    grep -rhoE '^#include "[a-z_]+/' "$from" | sed -E 's/^#include "([a-z_]+)\//\1/' | sort -u |
        grep -vx "$from" | sed "s/^/$from -> /" || true
done
