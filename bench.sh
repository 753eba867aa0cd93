#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release in build-bench/ and runs them.
# Arguments go to the benchmark program: [FILTER] [ROUNDS].
set -euo pipefail
cd "$(dirname "$0")"
# `./bench.sh crash [RUNS] [SCALE] [FIRST SEED]`: the end-to-end crash test under load.
if [[ ${1:-} == crash ]]; then
  shift
  exec bench/crash-under-load.sh "$@"
fi
scripts/setup.sh bench build-bench Release -DVISTREL_BENCH=ON -DBUILD_TESTING=OFF
build-bench/bench/vistrel_bench "$@"
