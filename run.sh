#!/usr/bin/env bash
# Installs what is missing, builds and starts Vistrel.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build build Debug
exec build/vistrel
