#!/usr/bin/env bash
# Prints every benchmark figure beside its reference, as a ratio, in CPU time
# (user + system, from getrusage) and in wall time: start-up against a bare
# Qt window of the same shape, the portrait load and the picture dialog's
# preview of 24-megapixel photos against djpeg decoding the same file (and
# djpeg's own decoding at an eighth beside the preview), the preview of a
# 64-megapixel progressive one, the portrait's framing dialog (its longest
# redraw, its opening, its copy of the photo shown against djpeg at that
# scale, the portrait of the frame against djpeg), and the export's time
# (at twice the size too, against its own size in the same process);
# start-up also against a fair reference (bench/fair_window) and in
# instructions; the panel document's own construction against the
# start-up. The
# photos (baseline, progressive, and a camera's: baseline with restart
# markers and an Exif thumbnail; a larger progressive one) are made afresh
# in a temporary folder and removed afterwards.
#
# Whole processes run in turn (A B A B ...), RUNS times each (default 15);
# each figure is the median, and a ratio is the median of the ratios of the
# pairs, so that a machine whose speed drifts still compares like with like.
# The program's own figures are its in-process spans; djpeg's and the bare
# window's are whole processes (bench/measure: wall time, the CPU time the
# kernel accounted to the process, peak memory). Every row ends with the
# range of the one-minute load average over its runs: on a loaded machine
# the wall times stretch, the CPU times much less.
# With "startup" after RUNS, only the start-up's figures (and the panel
# document's) are made.
#   bench/figures.sh [RUNS] [startup]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
only=${2:-}
tools/setup.sh --tests >/dev/null
bench=build/bench
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command once; prints its whole-process wall time and CPU time in ms,
# its peak memory in KiB, the in-process wall and CPU times it printed last
# ("N ms wall, N ms CPU"; 0 when none), and the one-minute load average.
run_once() {
    local wall cpu
    "$bench/measure" "$work/usage" "$@" >"$work/out" 2>/dev/null || true
    wall=$(grep -oE '[0-9.]+ ms wall' "$work/out" | tail -n 1 | cut -d' ' -f1)
    cpu=$(grep -oE '[0-9.]+ ms CPU' "$work/out" | tail -n 1 | cut -d' ' -f1)
    echo "$(cat "$work/usage") ${wall:-0} ${cpu:-0} $(cut -d' ' -f1 /proc/loadavg)"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs A and B in turn; leaves one line per pair in $work/pairs, fields:
# A: 1 wall, 2 CPU, 3 peak, 4 in-process wall, 5 in-process CPU, 6 load;
# B: 7 to 12 the same.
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
ratio() { awk -v a="$1" -v b="$2" '{ if ($b > 0) print $a / $b }' "$work/pairs" | median | awk '{ printf "%.3f", $1 }'; }
# The range of the load average, from the fields given (a pair's two by default).
load() {
    awk -v fields="${*:-6 12}" 'BEGIN { n = split(fields, f, " ") } { for (i = 1; i <= n; i++) print $f[i] }' "$work/pairs" |
        sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'
}
# The in-process wall and CPU times of the last line that the last run
# printed starting with the label.
span_of() {
    local line
    line=$(grep -E "^$1" "$work/out" | tail -n 1)
    echo "$(grep -oE '[0-9.]+ ms wall' <<<"$line" | cut -d' ' -f1) $(grep -oE '[0-9.]+ ms CPU' <<<"$line" | cut -d' ' -f1)"
}

row() { printf '%-36s %17s   %-22s %13s   %-11s %s\n' "$@"; }
# A figure and its reference, wall then CPU: figure, A's wall and CPU
# columns, the reference's name and its columns, goal; then, when not a
# pair's, the fields of the load average.
figure() {
    local name=$1 aw=$2 ac=$3 ref=$4 bw=$5 bc=$6 goal=$7
    row "$name" "$(column "$aw") / $(column "$ac")" "$ref $(column "$bw") / $(column "$bc")" \
        "$(ratio "$aw" "$bw") / $(ratio "$ac" "$bc")" "$goal" "load $(load ${8:-})"
}

if [ "$only" != startup ]; then
    echo "Making the test photos (6000 x 4000: baseline, progressive, camera; 9792 x 6528 progressive)..."
    "$bench/test_photo" "$work/photo.jpg" 6000 4000
    "$bench/test_photo" "$work/progressive.jpg" 6000 4000 progressive
    "$bench/test_photo" "$work/camera.jpg" 6000 4000 camera
    "$bench/test_photo" "$work/progressive64.jpg" 9792 6528 progressive
fi
echo "$runs alternating runs of each pair; medians; times in ms, wall / CPU."
echo "Load average (1, 5, 15 minutes) at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
row "figure" "wall / CPU" "reference" "ratio" "goal" ""

# Start-up against the bare window and against the fair reference, which
# also decodes the pictures and makes the fonts, labels and fields that the
# first window shows; in instructions too (callgrind, the whole process from
# its first instruction, the loader's included: a count that the load
# hardly moves).
instructions() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 | awk '/Collected :/ { print $NF }'; }
startup_instructions=$(instructions "$bench/vantrel_bench" startup)
# The reference's name, then the goals for the time and instructions ratios
# and for the peak memory.
startup_against() {
    local reference=$1 goal=$2 peak_goal=$3 count
    pairs "$bench/vantrel_bench startup" "$bench/${reference}_window"
    figure "start-up (whole process)" 1 2 "$reference window" 7 8 "$goal"
    row "  peak MiB" "$(column 3 | awk '{ printf "%.1f", $1 / 1024 }')" \
        "$reference window $(column 9 | awk '{ printf "%.1f", $1 / 1024 }')" \
        "$(awk -v a="$(column 3)" -v b="$(column 9)" 'BEGIN { printf "%+.1f", (a - b) / 1024 }')" "$peak_goal" ""
    count=$(instructions "$bench/${reference}_window")
    row "  M instructions" "$(awk -v a="$startup_instructions" 'BEGIN { printf "%.2f", a / 1e6 }')" \
        "$reference window $(awk -v b="$count" 'BEGIN { printf "%.2f", b / 1e6 }')" \
        "$(awk -v a="$startup_instructions" -v b="$count" 'BEGIN { printf "%.3f", a / b }')" "$goal" ""
}
startup_against bare "" ""
idle_peak=$(column 3)
startup_against fair "<= 1.05" "<= +4 MiB"

# The panel's document: made once more from the window's widgets once the
# window is shown, as the window makes it while it is built (the window's
# polish and its portrait's decode, which the first paint needs anyway,
# then done), against the start-up's span in the same process; and its
# instructions against the whole process's.
: >"$work/pairs"
for ((i = 0; i < runs; i++)); do
    "$bench/measure" "$work/usage" "$bench/vantrel_bench" document >"$work/out" 2>/dev/null || true
    document=$(grep 'document made again' "$work/out" | grep -oE '[0-9.]+ ms (wall|CPU)' | cut -d' ' -f1 | tr '\n' ' ')
    startup=$(grep 'built, shown and painted' "$work/out" | grep -oE '[0-9.]+ ms (wall|CPU)' | cut -d' ' -f1 | tr '\n' ' ')
    load=$(cut -d' ' -f1 /proc/loadavg)
    echo "$(cat "$work/usage") $document $load $(cat "$work/usage") $startup $load" >>"$work/pairs"
done
figure "panel document (in process)" 4 5 "start-up" 10 11 "<= 0.01"
count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='*makeDocumentAgain*' \
    "$bench/vantrel_bench" document 2>&1 | awk '/Collected :/ { print $NF }')
whole=$(instructions "$bench/vantrel_bench" document)
row "  M instructions" "$(awk -v a="$count" 'BEGIN { printf "%.3f", a / 1e6 }')" \
    "whole process $(awk -v b="$whole" 'BEGIN { printf "%.2f", b / 1e6 }')" \
    "$(awk -v a="$count" -v b="$whole" 'BEGIN { printf "%.4f", a / b }')" "<= 0.01" ""

[ "$only" = startup ] && exit 0

# The portrait load and the baseline preview are at libjpeg's own floor
# (djpeg -crop, djpeg -scale 1/8): printed beside those, without a goal.
for photo in photo progressive camera; do
    file="$work/$photo.jpg"
    size=$(($(stat -c %s "$file") / 1000))
    pairs "$bench/vantrel_bench portrait $file" "djpeg -outfile /dev/null $file"
    figure "portrait load, $photo ($size kB)" 4 5 "djpeg" 7 8 "$([ $photo = camera ] && echo '<= 0.1')"
    row "  peak MiB above the idle program" \
        "$(awk -v a="$(column 3)" -v b="$idle_peak" 'BEGIN { printf "%+.1f", (a - b) / 1024 }')" "" "" "" ""
    pairs "$bench/vantrel_bench preview $file" "djpeg -outfile /dev/null $file"
    figure "preview, $photo" 4 5 "djpeg" 7 8 "$(case $photo in camera) echo '<= 0.02' ;; progressive) echo '<= 0.1' ;; esac)"
    row "  peak MiB above the idle program" "$(awk -v a="$(column 3)" -v b="$idle_peak" 'BEGIN { printf "%+.1f", (a - b) / 1024 }')" \
        "djpeg $(column 9 | awk '{ printf "%.1f", $1 / 1024 }')" "" "" ""
    # libjpeg's own decoding at an eighth, its smallest scale: what reading
    # the whole file and computing no more than one value per block costs.
    pairs "djpeg -scale 1/8 -outfile /dev/null $file" "djpeg -outfile /dev/null $file"
    figure "  djpeg at an eighth" 1 2 "djpeg" 7 8 ""
done

# The portrait's framing dialog on a 24-megapixel photo: the longest of its
# redraws as the wheel zooms the frame and a drag moves it; its opening (at
# once, within a frame at 60 Hz); its copy of the photo shown, beside djpeg
# at the scale it is decoded at (a quarter for a baseline photo; an eighth,
# from the DC scans alone, for a progressive one, where djpeg holds every
# coefficient); the portrait of the frame, decoded from the whole photo,
# beside djpeg's whole decode. Fields of each run: the program's 1 to 6
# (4 and 5 its longest redraw), 7 and 8 the opening, 9 and 10 the copy, 11
# and 12 the portrait; djpeg at the copy's scale 13 to 18, whole 19 to 24.
for photo in photo progressive camera; do
    file="$work/$photo.jpg"
    scale=$([ $photo = progressive ] && echo 1/8 || echo 1/4)
    : >"$work/pairs"
    for ((i = 0; i < runs; i++)); do
        line=$(run_once "$bench/vantrel_bench" framing "$file")
        spans="$(span_of "framing dialog open") $(span_of "framing picture shown") $(span_of "framing portrait made")"
        echo "$line $spans $(run_once djpeg -scale $scale -outfile /dev/null "$file") $(run_once djpeg -outfile /dev/null "$file")" >>"$work/pairs"
    done
    row "framing, longest redraw, $photo" "$(column 4) / $(column 5)" "" "" "<= 16" "load $(load 6)"
    row "  dialog open" "$(column 7) / $(column 8)" "" "" "<= 16" ""
    figure "  its picture shown" 9 10 "djpeg $scale" 13 14 "" "6 18"
    figure "  the frame's portrait" 11 12 "djpeg" 19 20 "" "6 24"
done

# A 64-megapixel progressive photo's preview reads its DC scans alone.
file="$work/progressive64.jpg"
pairs "$bench/vantrel_bench preview $file" "djpeg -outfile /dev/null $file"
figure "preview, progressive 64 MP ($(($(stat -c %s "$file") / 1000)) kB)" 4 5 "djpeg" 7 8 "<= 0.1"
row "  peak MiB above the idle program" "$(awk -v a="$(column 3)" -v b="$idle_peak" 'BEGIN { printf "%+.1f", (a - b) / 1024 }')" \
    "djpeg $(column 9 | awk '{ printf "%.1f", $1 / 1024 }')" "" "<= +16 MiB" ""

: >"$work/pairs"
for ((i = 0; i < runs; i++)); do
    line=$(run_once "$bench/vantrel_bench" export 100)
    echo "$line $line" >>"$work/pairs" # one process: its fields twice, as a pair's
done
row "one export (render, encode)" "$(column 4) / $(column 5)" "" "" "< 2" "load $(load)"

# The panel at twice its size against its own size, exports in turn in one
# process: A the 2x export, B the 1x one (in-process wall and CPU).
: >"$work/pairs"
for ((i = 0; i < runs; i++)); do
    "$bench/vantrel_bench" twice 100 >"$work/out" 2>/dev/null || true
    load_now=$(cut -d' ' -f1 /proc/loadavg)
    once=$(grep ' at 1x ' "$work/out" | grep -oE '[0-9.]+ ms (wall|CPU)' | cut -d' ' -f1 | tr '\n' ' ')
    twice=$(grep ' at 2x ' "$work/out" | grep -oE '[0-9.]+ ms (wall|CPU)' | cut -d' ' -f1 | tr '\n' ' ')
    echo "0 0 0 ${twice:-0 0} $load_now 0 0 0 ${once:-0 0} $load_now" >>"$work/pairs"
done
figure "one export at 2x (1600 x 340)" 4 5 "at 1x" 10 11 "<= 4.5"
