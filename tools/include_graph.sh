#!/usr/bin/env bash
# Prints which folder of src/ includes headers of which other folder, one
# "from -> to" line a pair, read from the #include lines of the sources. The
# rooms of ui/ count as folders of their own (ui/widgets, ui/window, ...).
set -euo pipefail
cd "$(dirname "$0")/../src"
for from in $(ls -d */ ui/*/ | sed 's#/$##' | grep -vx ui); do
    grep -hoE '^#include "(ui/[a-z_]+|[a-z_]+)/' "$from"/*.cpp "$from"/*.h 2>/dev/null |
        sed -E 's/^#include "//; s#/$##' | sort -u | grep -vx "$from" | sed "s#^#$from -> #" || true
done
