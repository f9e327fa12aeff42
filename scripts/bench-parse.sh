#!/usr/bin/env bash
# Builds the benchmarks (release build in build-bench) and measures the data reader on generated
# files of 10 KB, 1 MB and 10 MB: time and peak memory per size, and whether both grow linearly.
# Exits non-zero when they do not. Usage: bench-parse.sh [folder for the generated files]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKAMT_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target bench_parse >/dev/null
exec build-bench/bench/bench_parse "$@"
