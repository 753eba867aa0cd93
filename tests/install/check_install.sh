#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a packager or a user with a prefix of their own
# would, and checks that the desktop finds a valid entry, icon and metadata there.
set -euo pipefail
build_dir=$1
app_id=$2

prefix=$(mktemp -d)
trap 'rm -rf -- "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

failures=0
expect_file() {
  if [ ! -s "$prefix/$1" ]; then
    echo "missing after install: $1"
    failures=$((failures + 1))
  fi
}

expect_file bin/vistrel
[ -x "$prefix/bin/vistrel" ] || { echo "bin/vistrel is not executable"; failures=$((failures + 1)); }
expect_file "share/applications/$app_id.desktop"
expect_file "share/metainfo/$app_id.metainfo.xml"
expect_file share/man/man1/vistrel.1
expect_file "share/icons/hicolor/scalable/apps/$app_id.svg"
for size in 16 24 32 48 64 128 256; do
  icon="share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  expect_file "$icon"
  # A PNG of the wrong size would be ignored or scaled by the icon theme lookup.
  if [ -s "$prefix/$icon" ] && [ "$(identify -format '%wx%h' "$prefix/$icon")" != "${size}x${size}" ]; then
    echo "$icon is not ${size}x${size}"
    failures=$((failures + 1))
  fi
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || failures=$((failures + 1))
"$(dirname "$0")/validate_metainfo.sh" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  failures=$((failures + 1))
# The entry names the installed program and icon, so the desktop can start and show it, and
# passes the files a file manager opens with it.
grep -qx "Exec=vistrel %F" "$prefix/share/applications/$app_id.desktop" ||
  { echo "the entry does not start vistrel with files"; failures=$((failures + 1)); }
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" ||
  { echo "the entry does not name the installed icon"; failures=$((failures + 1)); }

exit $((failures > 0))
