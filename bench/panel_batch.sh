#!/usr/bin/env bash
# The time per picture of the command-line export: `vantrel --export-dir`
# with 100 panel files against the same with one, so that the start-up is
# taken out; CPU time (user + system) beside wall time, medians of RUNS
# runs each (default 7). Also the whole batch's time divided by 100.
#   bench/panel_batch.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
tools/setup.sh --tests >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/panels" "$work/out"
build/bench/panel_files "$work/panels" 100
panels=("$work"/panels/*.VantrelPanel)

# Prints wall and CPU seconds of one export of the files given.
timed() {
    /usr/bin/time -f '%e %U %S' -o "$work/time" build/vantrel --export-dir "$work/out" "$@"
    awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

timed "${panels[0]}" >/dev/null # warm-up
: >"$work/one"
: >"$work/all"
for ((i = 0; i < runs; i++)); do
    timed "${panels[0]}" >>"$work/one"
    timed "${panels[@]}" >>"$work/all"
done
[ "$(find "$work/out" -name '*.jpg' | wc -l)" -eq 100 ] || { echo "the batch did not write 100 pictures" >&2; exit 1; }

one_wall=$(awk '{ print $1 }' "$work/one" | median)
one_cpu=$(awk '{ print $2 }' "$work/one" | median)
all_wall=$(awk '{ print $1 }' "$work/all" | median)
all_cpu=$(awk '{ print $2 }' "$work/all" | median)
echo "$runs runs each; medians; seconds from /usr/bin/time (10 ms resolution)."
printf '%-40s %10s %10s\n' "" "wall" "CPU"
printf '%-40s %10s %10s\n' "one panel, whole process, s" "$one_wall" "$one_cpu"
printf '%-40s %10s %10s\n' "100 panels, whole process, s" "$all_wall" "$all_cpu"
printf '%-40s %10.1f %10.1f\n' "per picture, batch / 100, ms" \
    "$(awk -v a="$all_wall" 'BEGIN { print a * 10 }')" "$(awk -v a="$all_cpu" 'BEGIN { print a * 10 }')"
printf '%-40s %10.1f %10.1f\n' "per picture, start-up taken out, ms" \
    "$(awk -v a="$all_wall" -v b="$one_wall" 'BEGIN { print (a - b) / 99 * 1000 }')" \
    "$(awk -v a="$all_cpu" -v b="$one_cpu" 'BEGIN { print (a - b) / 99 * 1000 }')"
