#!/usr/bin/env bash
# fuzz.sh [SECONDS [TARGET...]] -- builds the fuzz preset (clang, libFuzzer, ASan, UBSan:
# every library, the game, the screens and the tools) and runs each fuzz target (or the ones
# named) for SECONDS (default 60), FUZZ_JOBS at a time (default 4, at most the cores).
# Writes build/fuzz/report/table.md
# (executions, coverage, crashes per target) and a minimised reproducer of every crash under
# build/fuzz/report/NAME/. Exits 1 when any target crashed, leaked, hung or ran out of memory.
#
# FUZZ_BUILD=targets builds only the fuzz targets (CI's short run); FUZZ_KEEP=1 keeps the
# grown corpora in build/fuzz/corpus/ between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cores="$(nproc)"
jobs="${FUZZ_JOBS:-4}"
((jobs > cores)) && jobs="$cores"
build="${FUZZ_BUILD:-all}"

cmake --preset fuzz >/dev/null
targets=$(cat build/fuzz/fuzz_targets.txt)
if (($# > 1)); then
    shift
    targets="$*"
fi
if [[ "$build" == targets ]]; then
    cmake --build --preset fuzz --target $(printf 'fuzz_%s ' $targets)
else
    cmake --build --preset fuzz
fi

out=build/fuzz/report
mkdir -p "$out"
for name in $targets; do rm -rf "${out:?}/$name"; done
export SECONDS_PER_TARGET="$seconds" OUT="$out"

run_one() {
    local name="$1"
    local seeds="tests/fuzz/corpus/$name"
    local work="build/fuzz/corpus/$name"
    local dir="$OUT/$name"
    mkdir -p "$dir" "$work"
    [[ "${FUZZ_KEEP:-0}" == 1 ]] || rm -rf "${work:?}"/*
    local dict=()
    case "$name" in
        image) dict=(-dict=tests/fuzz/dict/svg.dict) ;;
        save_binary) ;;
        *) dict=(-dict=tests/fuzz/dict/json.dict) ;;
    esac
    # The SVG decoder is not ours: its leaks are told apart by a full stack.
    local asan="abort_on_error=1"
    [[ "$name" == image ]] && asan="$asan:fast_unwind_on_malloc=0"
    ASAN_OPTIONS="$asan" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/fuzz.supp:print_suppressions=0" \
        "build/fuzz/tests/fuzz/fuzz_$name" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
        -rss_limit_mb=1024 -malloc_limit_mb=256 -print_final_stats=1 -close_fd_mask=1 \
        -artifact_prefix="$dir/" "${dict[@]}" "$work" "$seeds" >"$dir/log.txt" 2>&1 || true
    # Each finding shrunk to its smallest form, for a regression case.
    for found in "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*; do
        [[ -e "$found" ]] || continue
        ASAN_OPTIONS="$asan" LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/fuzz.supp" \
            "build/fuzz/tests/fuzz/fuzz_$name" -minimize_crash=1 -max_total_time=60 -timeout=10 \
            -rss_limit_mb=1024 -malloc_limit_mb=256 -exact_artifact_path="$found.min" "$found" \
            >"$found.minimise.txt" 2>&1 || true
    done
}
export -f run_one
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'

{
    echo "| target | executions | exec/s | coverage (edges) | features | corpus | crashes |"
    echo "|---|---:|---:|---:|---:|---:|---:|"
    for name in $targets; do
        log="$out/$name/log.txt"
        execs=$(grep -o 'stat::number_of_executed_units:[[:space:]]*[0-9]*' "$log" | awk '{print $2}' | tail -1)
        rate=$(grep -o 'stat::average_exec_per_sec:[[:space:]]*[0-9]*' "$log" | awk '{print $2}' | tail -1)
        last=$(grep -E '^#[0-9]+' "$log" | grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*' | tail -1)
        cov=$(awk '{print $2}' <<<"$last")
        ft=$(awk '{print $4}' <<<"$last")
        corp=$(awk '{print $6}' <<<"$last")
        found=$(find "$out/$name" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
            -o -name 'oom-*' \) ! -name '*.min' ! -name '*.txt' | wc -l)
        # A run that never got going (a crash in the seeds, a bad flag) counts as a failure.
        if [[ -z "$execs" ]]; then
            found=$((found > 0 ? found : 1))
            execs="(did not finish)"
        fi
        echo "| $name | ${execs} | ${rate:-} | ${cov:-} | ${ft:-} | ${corp:-} | $found |"
    done
} >"$out/table.md"
cat "$out/table.md"
echo "${seconds} s per target, ${jobs} at a time; logs and reproducers in $out/"
status=0
awk -F'|' 'NR > 2 && $8 + 0 > 0 { bad = 1 } END { exit bad }' "$out/table.md" || status=1
if ((status != 0)); then
    echo "fuzz.sh: findings (minimised copies: $out/NAME/*.min); add each to tests/fuzz/regressions/NAME/"
fi
exit "$status"
