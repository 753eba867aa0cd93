#!/usr/bin/env bash
# Prints the checkout's source files, NUL-separated and relative to its root: those git knows or
# would add (no build folders), as they are in the working tree, so a file deleted but not yet
# committed stays out. Outside a git checkout (a copy of one) every file but the build folders.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done
else
  find . -mindepth 1 \( -path './build*' -o -path ./fuzz/out -o -path ./.git \) -prune -o \
    \( -type f -o -type l \) -printf '%P\0'
fi
