#!/usr/bin/env bash
# Builds the Debian package as scripts/build-deb.sh does, checks it with lintian, unpacks it and
# checks the files it installs; the unpacked program answers --version with the project's
# version, which the package and its metadata carry too.
set -euo pipefail
source_dir=$1
version=$2
app_id=$3

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
"$source_dir/scripts/build-deb.sh" "$work/out" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log"; echo "the package did not build"; exit 1; }

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

deb="$work/out/vistrel_${version}-1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no $(basename "$deb") among: $(ls "$work/out")"; exit 1; }
# Newer lintian (Debian 13's) fails AppStream metadata on any warning of appstreamcli, one of which
# is the homepage Vistrel does not have; where lintian knows that tag, the metadata is left to
# the check below, which tells a missing optional fact from a fault.
lintian_options=(--fail-on "error,warning" --tag-display-limit 0)
if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
  lintian_options+=(--suppress-tags appstream-metadata-validation-failed)
fi
lintian "${lintian_options[@]}" "$deb" || fail "lintian reports errors or warnings"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "the package's version is not $version-1"

root="$work/root"
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/vistrel" ] || fail "usr/bin/vistrel is missing or not executable"
for file in "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/man/man1/vistrel.1.gz \
  usr/share/doc/vistrel/copyright; do
  [ -s "$root/$file" ] || fail "$file is missing"
done
for size in 16 24 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] ||
    fail "the ${size}x${size} icon is missing"
done
"$source_dir/tests/install/validate_metainfo.sh" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metadata does not validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metadata's release is not $version"
grep -q "^License: Expat" "$root/usr/share/doc/vistrel/copyright" &&
  grep -q "Permission is hereby granted" "$root/usr/share/doc/vistrel/copyright" ||
  fail "the copyright file does not hold the licence"

# The program answers before it needs a display, so this runs anywhere.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/vistrel" --version) ||
  fail "vistrel --version failed"
[ "$answer" = "Vistrel $version" ] || fail "vistrel --version says '$answer', not 'Vistrel $version'"

exit $((failures > 0))
