#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) in build-fuzz
# and runs each one in turn, then reports per target: executions, coverage and findings
# (crashes, leaks, timeouts, out-of-memory, mismatches of the differential targets).
#
# Usage: fuzz.sh [--light] [seconds] [target...]   each target for that long (default 60 s)
#        fuzz.sh [--light] --runs N [target...]    each target for N executions
# --light builds the targets with the leak and undefined-behaviour sanitizers only (undefined
# behaviour traps) in build-fuzz-light: about four times faster, for runs of many millions.
# Targets: reader, intconvert, floatconvert, csv, workbook, workbookwriter (default: all six).
#
# Each target grows its own working corpus in <build>/fuzz-work/<target>/corpus, seeded from
# tests/fuzz/corpus/<target>; a finding's input lands in <build>/fuzz-work/<target>/findings and
# its log in <build>/fuzz-work/<target>/log. <build> is build-fuzz (build-fuzz-light), or
# $KAMT_FUZZ_BUILD (so that a long run can go on beside a CI run). Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizers=address,undefined
build=${KAMT_FUZZ_BUILD:-build-fuzz}
if [ "${1:-}" = --light ]; then
    sanitizers=leak,undefined
    build=${KAMT_FUZZ_BUILD:-build-fuzz-light}
    shift
fi
limit=(-max_total_time=60)
if [ "${1:-}" = --runs ]; then
    limit=(-runs="$2")
    shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    limit=(-max_total_time="$1")
    shift
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(reader intconvert floatconvert csv workbook workbookwriter)
for target in "${targets[@]}"; do
    case $target in
        reader | intconvert | floatconvert | csv | workbook | workbookwriter) ;;
        *) echo "fuzz.sh: unknown target '$target'" >&2 && exit 2 ;;
    esac
done

bash scripts/install-deps.sh fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAMT_FUZZ=ON -DKAMT_TESTS=OFF \
    -DKAMT_FUZZ_SANITIZERS=$sanitizers -DKAMT_WERROR=ON >/dev/null
# Only the targets to be run: the others take a while to build and are not needed.
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

# Leaks are findings; the targets abort on any undefined behaviour (-fno-sanitize-recover).
# Freed memory waits in a quarantine of 64 MB rather than ASan's 256 MB: once the process's peak
# memory passes half the fuzzer's limit, libFuzzer gives the allocator's memory back to the
# system every second, which made the reader target three times slower after some minutes.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:quarantine_size_mb=64
export UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1

# Prints one report line for a finished run and says by its status whether it found anything.
report() {
    local target=$1 status=$2 work=$3
    local log=$work/log
    local executions speed coverage features corpus findings=()
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    corpus=$(find "$work/corpus" -type f | wc -l)
    for artifact in "$work"/findings/*; do
        [ -e "$artifact" ] || continue
        local kind=${artifact##*/}
        kind=${kind%%-*}
        [ "$kind" = slow ] && continue # a slow input that still ended in time
        if [ "$kind" = crash ] && grep -q '^FINDING .*mismatch' "$log"; then
            kind=mismatch
        fi
        findings+=("$kind:${artifact#"$PWD"/}")
    done
    if [ "$status" -ne 0 ] && [ ${#findings[@]} -eq 0 ]; then
        local kind=exit-status-$status
        grep -q 'run interrupted' "$log" && kind=interrupted
        findings+=("$kind:${log#"$PWD"/}")
    fi
    printf '%-15s %12s %8s %6s %7s %7s  %s\n' "$target" "${executions:-?}" "${speed:-?}" \
        "${coverage:-?}" "${features:-?}" "$corpus" "${findings[*]:-none}"
    grep -h '^FINDING' "$log" | head -3 | sed 's/^/    /'
    [ ${#findings[@]} -eq 0 ]
}

results=()
failed=0
for target in "${targets[@]}"; do
    work=$(realpath -m "$build")/fuzz-work/$target
    rm -rf "$work/findings"
    mkdir -p "$work/corpus" "$work/findings"
    options=("${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$work/findings/")
    [ -f tests/fuzz/$target.dict ] && options+=(-dict=tests/fuzz/$target.dict)
    echo "fuzz.sh: running fuzz_$target (${limit[*]#-})" >&2
    status=0
    "$build/fuzz/fuzz_$target" "${options[@]}" "$work/corpus" "tests/fuzz/corpus/$target" \
        >"$work/log" 2>&1 || status=$?
    if line=$(report "$target" "$status" "$work"); then :; else failed=1; fi
    results+=("$line")
done

printf '%-15s %12s %8s %6s %7s %7s  %s\n' target executions exec/s cov ft corpus findings
printf '%s\n' "${results[@]}"
exit $failed
