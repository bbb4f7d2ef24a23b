#!/usr/bin/env bash
# Builds a fuzz target with clang and libFuzzer in build/fuzz (address and undefined-behaviour
# sanitizers on, the library instrumented for coverage) and runs it.
#   base/tests/fuzz/run-fuzzer.sh [seconds] [text|xml]     default 60 text
# Findings land in build/fuzz/findings/; copy one into the target's seed corpus
# (base/tests/fuzz/corpus/ or corpus-xml/) once it is fixed, so the replay test keeps it.
set -euo pipefail
cd "$(dirname "$0")/../../.."
seconds="${1:-60}"
target="${2:-text}"
case "$target" in
  text) corpus=base/tests/fuzz/corpus; max_len=4096 ;;
  xml) corpus=base/tests/fuzz/corpus-xml; max_len=16384 ;;
  *) echo "unknown fuzz target '$target' (text or xml)" >&2; exit 2 ;;
esac
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: the fuzz target needs clang with libFuzzer" >&2
  exit 2
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DVEK_SANITIZE=ON -DVEK_BUILD_TESTS=ON -DVEK_FUZZ=ON >/dev/null
cmake --build build/fuzz --target "${target}_fuzzer" -j "${VEK_JOBS:-4}"
mkdir -p "build/fuzz/${target}-corpus" build/fuzz/findings
ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "build/fuzz/base/tests/fuzz/${target}_fuzzer" "build/fuzz/${target}-corpus" "$corpus" \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -close_fd_mask=1 \
  -artifact_prefix=build/fuzz/findings/
