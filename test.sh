#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test build Debug
ctest --test-dir build --output-on-failure -j2
