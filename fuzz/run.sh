#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS (default 60) on a
# copy of its seed corpus; crashes land in fuzz/out/<target>/.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVISTREL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j2 --target BmpReaderFuzzer JpegReaderFuzzer PngDecoderFuzzer SettingsTextFuzzer \
  JournalRecordFuzzer
for target in BmpReader:bmp JpegReader:jpeg PngDecoder:png SettingsText:settings \
  JournalRecord:journal; do
  name=${target%%:*}Fuzzer
  corpus=fuzz/out/${target##*:}-corpus
  mkdir -p "$corpus" "fuzz/out/$name"
  cp -n fuzz/corpus/${target##*:}/* "$corpus"/
  echo "== $name for ${seconds}s"
  build-fuzz/fuzz/$name "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="fuzz/out/$name/" -print_final_stats=1
done
