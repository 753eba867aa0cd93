#!/usr/bin/env bash
# Installs the Debian packages a purpose needs ("build", "test" or "bench") when they are
# missing, then configures and builds. With everything installed it needs no network.
set -euo pipefail
purpose=${1:-build}
build_dir=${2:-build}
build_type=${3:-Debug}
shift 3 2>/dev/null || true
extra_cmake_args=("$@")

build_packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libgl-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libxcb1-dev fonts-dejavu-core fonts-wine libspng-dev libdeflate-dev
  zlib1g-dev libwayland-dev)
test_packages=(xvfb xauth xclip xdotool libjpeg-turbo-progs imagemagick
  weston sway wtype grim wl-clipboard qt6-wayland desktop-file-utils appstream python3-gi gir1.2-gtk-3.0
  wayland-protocols pkgconf)
bench_packages=(libbenchmark-dev)
# The Debian package's test builds it (scripts/build-deb.sh) and checks it.
deb_packages=(debhelper dpkg-dev fakeroot lintian)

wanted=("${build_packages[@]}")
case "$purpose" in
  test) wanted+=("${test_packages[@]}" "${deb_packages[@]}") ;;
  bench) wanted+=("${test_packages[@]}" "${bench_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  as_root=$(dirname "$0")/as-root.sh
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "$as_root" apt-get install -y --no-install-recommends "${missing[@]}" ||
    { "$as_root" apt-get update && "$as_root" apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

cd "$(dirname "$0")/.."
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${extra_cmake_args[@]}" >/dev/null
cmake --build "$build_dir"
