#!/usr/bin/env bash
# Builds the helpers fuzz target with clang and libFuzzer in build/fuzz (address and
# undefined-behaviour sanitizers on, the library instrumented for coverage) and runs it.
#   base/tests/fuzz_helpers/run-fuzzer.sh [seconds]      default 60
# Findings land in build/fuzz/findings-helpers/; copy one into base/tests/fuzz_helpers/corpus/
# once it is fixed, so the replay test keeps it.
set -euo pipefail
cd "$(dirname "$0")/../../.."
seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: the fuzz target needs clang with libFuzzer" >&2
  exit 2
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DVEK_SANITIZE=ON -DVEK_BUILD_TESTS=ON -DVEK_FUZZ=ON >/dev/null
cmake --build build/fuzz --target helpers_fuzzer -j "${VEK_JOBS:-4}"
mkdir -p build/fuzz/helpers-corpus build/fuzz/findings-helpers
ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build/fuzz/base/tests/fuzz_helpers/helpers_fuzzer build/fuzz/helpers-corpus base/tests/fuzz_helpers/corpus \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -close_fd_mask=3 \
  -artifact_prefix=build/fuzz/findings-helpers/
