#!/usr/bin/env bash
# Times the portrait load, the picture dialog's preview and the portrait's
# fit of each crafted hostile picture (bench/hostile_pictures.cpp), and the
# export of a panel file, a whole process each: CPU time (user + system),
# wall time and peak memory, and how it ended. The files are made afresh in a
# temporary folder and removed afterwards.
#   bench/hostile.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --tests >/dev/null
bench=build/bench
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench/hostile_pictures" "$work"

printf '%-32s %8s  %-8s %7s %7s %8s  %s\n' file bytes mode "CPU s" "wall s" "peak MiB" outcome
for file in "$work"/*.jpg "$work"/*.bmp "$work"/*.ico "$work"/*.png; do
    for mode in portrait preview fit; do
        /usr/bin/time -f '%U %S %e %M' -o "$work/time" "$bench/vantrel_bench" "$mode" "$file" \
            >"$work/out" 2>"$work/err" || true
        read -r user system wall peak <"$work/time"
        outcome=$(grep -m1 '^error:' "$work/err" || grep -m1 -oE '(portrait loaded|preview [0-9x]+ shown|fit of [0-9x]+ to [0-9x]+)' "$work/out" || echo '?')
        printf '%-32s %8s  %-8s %7.2f %7.2f %8.1f  %s\n' "$(basename "$file")" "$(stat -c %s "$file")" "$mode" \
            "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" "$wall" \
            "$(awk -v p="$peak" 'BEGIN { print p / 1024 }')" "$outcome"
    done
done
for file in "$work"/*.VantrelPanel; do
    /usr/bin/time -f '%U %S %e %M' -o "$work/time" build/vantrel --export "$work/out.jpg" "$file" \
        >"$work/out" 2>"$work/err" || true
    read -r user system wall peak <"$work/time"
    outcome=$(head -c 60 "$work/err")
    printf '%-32s %8s  %-8s %7.2f %7.2f %8.1f  %s\n' "$(basename "$file")" "$(stat -c %s "$file")" export \
        "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" "$wall" \
        "$(awk -v p="$peak" 'BEGIN { print p / 1024 }')" "${outcome:-exported}"
done
