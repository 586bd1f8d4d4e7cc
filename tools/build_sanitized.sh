#!/usr/bin/env bash
# Configures and builds the program, its tests and the fuzz targets with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer in the folder given.
# With "fuzz", the program's code also gets libFuzzer's coverage
# instrumentation and the tests are left out. With "thread", the tests whose
# code runs on Qt's thread pool (the picture dialog's preview, the portrait's
# load) are built under ThreadSanitizer instead, and run, with a deliberate
# race that must be reported; reports inside Qt's own libraries, which are
# not built with ThreadSanitizer, are suppressed by tools/tsan.supp. With
# "bounds", only the resource-bound fuzz target is built, with libFuzzer's
# coverage instrumentation and no sanitizer, so that its memory is the
# program's own.
# Expects tools/setup.sh to have installed the packages.
#   tools/build_sanitized.sh DIR [fuzz|thread|bounds]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:?usage: tools/build_sanitized.sh DIR [fuzz|thread|bounds]}
sanitizers=address,undefined
testing=ON
if [ "${2:-}" = fuzz ]; then
    sanitizers=fuzzer-no-link,address,undefined
    testing=OFF
elif [ "${2:-}" = thread ]; then
    sanitizers=thread
elif [ "${2:-}" = bounds ]; then
    sanitizers=fuzzer-no-link
    testing=OFF
fi
# Configured afresh when the folder was last built the other way.
if [ ! -f "$dir/build.ninja" ] || ! grep -qs "^BUILD_TESTING:BOOL=$testing\$" "$dir/CMakeCache.txt"; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="-fsanitize=$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=${sanitizers#fuzzer-no-link,}" \
        -DBUILD_TESTING=$testing -DVANTREL_FUZZ_TARGETS=ON
fi
if [ "${2:-}" = thread ]; then
    # Every test that, in its own process, reads a preview or loads a
    # portrait on the thread pool.
    threaded=(tst_preview_stop tst_picture_file tst_picture_loader tst_portrait_commands tst_framing_dialog tst_drop_and_clipboard tst_hostile_input
        tst_panel_editing tst_panel_history thread_race_canary)
    # clang 14's ThreadSanitizer stops on a check of its own when Qt starts a
    # child process (a clone() that Qt's process code makes), so the cases
    # that end a child program mid-decode run in the other builds only.
    child_cases='programEndsWhileAPreviewIsRead|programEndsWhileThePortraitIsDecoded'
    cmake --build "$dir" --target "${threaded[@]}"
    export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan.supp"
    failed=0
    for test in "${threaded[@]}"; do
        [ "$test" = thread_race_canary ] && continue
        mapfile -t cases < <(QT_QPA_PLATFORM=offscreen "$dir/tests/$test" -functions | sed 's/()$//' | grep -vxE "$child_cases")
        echo "== $test"
        (cd "$dir/tests" && QT_QPA_PLATFORM=offscreen "./$test" "${cases[@]}") || failed=1
    done
    # The canary's race must be reported: suppressions that hide it are too wide.
    ctest --test-dir "$dir" --output-on-failure -R '^thread_race_canary$' || failed=1
    exit $failed
fi
if [ "${2:-}" = bounds ]; then
    cmake --build "$dir" --target fuzz_picture_bounds
    exit
fi
cmake --build "$dir"
