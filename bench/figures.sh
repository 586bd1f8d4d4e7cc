#!/usr/bin/env bash
# Prints every benchmark figure beside its reference, as a ratio: start-up
# against a bare Qt window of the same shape, the portrait load and the
# picture dialog's preview of a 24-megapixel photo against djpeg decoding the
# same file (and djpeg's own decoding at an eighth beside the preview), and
# the export's time. The photos (baseline and progressive) are
# made afresh in a temporary folder and removed afterwards.
#
# Whole processes run in turn (A B A B ...), RUNS times each (default 15);
# each figure is the median, and a ratio is the median of the ratios of the
# pairs, so that a machine whose speed drifts still compares like with like.
# Wall times come from bash's clock, peak memory from /usr/bin/time.
#   bench/figures.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
tools/setup.sh --tests >/dev/null
bench=build/bench
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command once; prints its wall time in ms, its peak memory in KiB and
# the last "N ms" figure it printed (0 when none).
run_once() {
    local start end figure
    start=$EPOCHREALTIME
    /usr/bin/time -f %M -o "$work/peak" "$@" >"$work/out" 2>/dev/null
    end=$EPOCHREALTIME
    figure=$(grep -oE '[0-9.]+ ms' "$work/out" | tail -n 1 | cut -d' ' -f1)
    echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", (e - s) * 1000 }') $(tail -n 1 "$work/peak") ${figure:-0}"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs A and B in turn; leaves one line per pair in $work/pairs:
# A's wall, peak and figure, then B's.
pairs() {
    local a=$1 b=$2
    : >"$work/pairs"
    $a >/dev/null 2>&1 || true # warm-up
    $b >/dev/null 2>&1 || true
    for ((i = 0; i < runs; i++)); do
        echo "$(run_once $a) $(run_once $b)" >>"$work/pairs"
    done
}

column() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/pairs" | median | awk '{ printf "%.2f", $1 }'; }

row() { printf '%-42s %10s   %-20s %8s   %s\n' "$@"; }

echo "Making the test photos (6000 x 4000, baseline and progressive)..."
"$bench/test_photo" "$work/photo.jpg" 6000 4000
"$bench/test_photo" "$work/progressive.jpg" 6000 4000 progressive
echo "$runs alternating runs of each pair; medians."
echo
row "figure" "value" "reference" "ratio" "goal"

pairs "$bench/vantrel_bench startup" "$bench/bare_window"
idle_peak=$(column 2)
row "start-up, wall ms" "$(column 1)" "bare window $(column 4)" "$(ratio 1 4)" "<= 1.15"
row "start-up, peak MiB" "$(awk -v a="$idle_peak" 'BEGIN { printf "%.1f", a / 1024 }')" \
    "bare window $(column 5 | awk '{ printf "%.1f", $1 / 1024 }')" \
    "$(awk -v a="$idle_peak" -v b="$(column 5)" 'BEGIN { printf "%+.1f", (a - b) / 1024 }')" "<= +8 MiB"

for photo in photo progressive; do
    file="$work/$photo.jpg"
    size=$(($(stat -c %s "$file") / 1000))
    pairs "$bench/vantrel_bench portrait $file" "djpeg -outfile /dev/null $file"
    row "portrait load, $photo ($size kB), ms" "$(column 3)" "djpeg $(column 4)" "$(ratio 3 4)" \
        "$([ $photo = photo ] && echo '<= 0.5')"
    row "  peak MiB above the idle program" \
        "$(awk -v a="$(column 2)" -v b="$idle_peak" 'BEGIN { printf "%+.1f", (a - b) / 1024 }')" "" "" \
        "$([ $photo = photo ] && echo '<= +24 MiB')"
    pairs "$bench/vantrel_bench preview $file" "djpeg -outfile /dev/null $file"
    djpeg_ms=$(column 4)
    row "preview, $photo, ms" "$(column 3)" "djpeg $(column 4)" "$(ratio 3 4)" "<= 0.25"
    # libjpeg's own decoding at an eighth, its smallest scale: what reading
    # the whole file and computing no more than one value per block costs.
    pairs "$bench/vantrel_bench preview $file" "djpeg -scale 1/8 -outfile /dev/null $file"
    row "  djpeg at an eighth, ms" "$(column 4)" "djpeg $djpeg_ms" \
        "$(awk -v a="$(column 4)" -v b="$djpeg_ms" 'BEGIN { printf "%.2f", a / b }')" ""
done

: >"$work/exports"
for ((i = 0; i < runs; i++)); do
    run_once "$bench/vantrel_bench" export 100 | awk '{ print $3 }' >>"$work/exports"
done
row "one export (render, encode), ms" "$(median <"$work/exports")" "" "" "< 2"
