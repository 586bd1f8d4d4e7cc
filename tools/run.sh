#!/usr/bin/env bash
# Builds the program if needed, installing only the packages it needs, then
# starts it in the caller's folder with the arguments given.
set -euo pipefail
repository=$(cd "$(dirname "$0")/.." && pwd)
"$repository/tools/setup.sh"
exec "$repository/build/vantrel" "$@"
