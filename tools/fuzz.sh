#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, ASan, UBSan) in build-fuzz/ and runs
# each for SECONDS, or only the targets named. A working corpus grows in
# build-fuzz/corpus/, seeded from tests/fuzz/corpus/. Exits non-zero on any
# crash, leak, timeout or out-of-memory; the reproducer is saved in
# build-fuzz/findings/TARGET/. With FUZZ_SEED set, each run uses that seed
# and starts from the seed corpus alone, in a fresh working corpus, so that a
# finding reproduces with the same command. fuzz_picture_bounds is built
# without sanitizers in build-fuzz-bounds/ and runs from every picture
# corpus, with the memory that one input may cost at most (256 MiB in one
# allocation; the whole process's, which holds Qt, the corpus and what the
# allocator keeps, 64 MiB more) and three seconds for all it does with one
# input (the portrait's load, the preview, the fit, the fill and an own
# picture's two reads, each held to about a second of work; the slowest
# input known takes 1.2 s of CPU), libFuzzer's timeout being wall time: an
# input near the bound passes it on a loaded machine.
#   [FUZZ_SEED=N] tools/fuzz.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
tools/setup.sh --tests
tools/build_sanitized.sh build-fuzz fuzz
tools/build_sanitized.sh build-fuzz-bounds bounds
source tools/sanitizer_env.sh
export QT_QPA_PLATFORM=offscreen
# The project round trip writes files through QSaveFile, which syncs each to
# disk; in memory that costs nothing.
if [ -d /dev/shm ]; then export TMPDIR=/dev/shm; fi

targets=("$@")
if ((${#targets[@]} == 0)); then
    for corpus in tests/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
failed=()
options=()
corpora=build-fuzz/corpus
if [ -n "${FUZZ_SEED:-}" ]; then
    options=(-seed="$FUZZ_SEED")
    corpora=build-fuzz/seeded-corpus
    rm -rf "$corpora"
fi
for target in "${targets[@]}"; do
    mkdir -p "$corpora/$target" "build-fuzz/findings/$target"
    log="build-fuzz/findings/$target.log"
    echo "== $target for ${seconds}s"
    binary="build-fuzz/tests/fuzz/$target"
    seeds=("tests/fuzz/corpus/$target")
    limits=(-timeout=30 -rss_limit_mb=4096)
    if [ "$target" = fuzz_picture_bounds ]; then
        binary="build-fuzz-bounds/tests/fuzz/$target"
        seeds=(tests/fuzz/corpus/fuzz_picture_*/)
        limits=(-timeout=3 -malloc_limit_mb=256 -rss_limit_mb=320 -max_len=1048576)
    fi
    if "$binary" "$corpora/$target" "${seeds[@]}" "${options[@]}" \
        -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$target/" >"$log" 2>&1; then
        status=ok
    else
        status=FAILED
        failed+=("$target")
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$target: $status, ${executions:-?} executions (log: $log)"
done
if ((${#failed[@]})); then
    echo "Findings in: ${failed[*]} (reproducers in build-fuzz/findings/)"
    exit 1
fi
