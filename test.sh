#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; exits non-zero on any failure.
#   ./test.sh             the plain build in build/, then the Debian package (label "package")
#   ./test.sh --no-package  the same without the Debian package
#   ./test.sh --sanitize  AddressSanitizer, UndefinedBehaviorSanitizer and leak detection, in
#                         build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--sanitize" ]; then
  scripts/setup.sh test build-sanitize Debug -DVISTREL_SANITIZE=ON
  # Qt is built without frame pointers: the slow unwinder gives the stacks the suppressions match.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-sanitize --output-on-failure -j2 --label-exclude package
else
  # The benchmarks are built too, not run, so a change that breaks them shows here.
  scripts/setup.sh test build Debug -DVISTREL_BENCH=ON
  ctest --test-dir build --output-on-failure -j2 --label-exclude package
  if [ "${1:-}" != "--no-package" ]; then
    # Building the package takes both cores for minutes: alone, so no other test is starved.
    ctest --test-dir build --output-on-failure --label-regex package
  fi
fi
