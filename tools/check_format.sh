#!/usr/bin/env bash
# Checks that every C++ source of the repository is formatted as its
# .clang-format says; prints the files that are not and exits non-zero.
#   tools/check_format.sh          check
#   tools/check_format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${sources[@]}"
    exit 0
fi
unformatted=()
for source in "${sources[@]}"; do
    clang-format --dry-run -Werror "$source" >/dev/null 2>&1 || unformatted+=("$source")
done
if ((${#unformatted[@]})); then
    echo "Not formatted as .clang-format says (tools/check_format.sh --fix formats them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
