#!/usr/bin/env bash
# Builds one fuzz target with clang and libFuzzer in build/fuzz (address and undefined-behaviour
# sanitizers on, the library instrumented for coverage) and runs it.
#   base/tests/support/run-fuzzer.sh NAME [seconds] [max_len]     (default 60 s, 4096 bytes)
# NAME is the folder fuzz_NAME under base/tests, plind/tests or trovex/tests. Findings land in
# build/fuzz/findings-NAME/; copy one into the folder's corpus/ once it is fixed, so the replay
# test keeps it.
# Warnings stay warnings here: the gate for them is the test build's compiler.
set -euo pipefail
cd "$(dirname "$0")/../../.."
name="${1:?usage: $0 NAME [seconds] [max_len]}"
seconds="${2:-60}"
maxlen="${3:-4096}"
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: the fuzz targets need clang with libFuzzer" >&2
  exit 2
fi
dir=base/tests/fuzz_${name}
[ -d "$dir" ] || dir=plind/tests/fuzz_${name}
[ -d "$dir" ] || dir=trovex/tests/fuzz_${name}
[ -d "$dir" ] || { echo "no fuzz folder fuzz_${name} under base/tests, plind/tests or trovex/tests" >&2; exit 2; }
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DVEK_SANITIZE=ON -DVEK_BUILD_TESTS=ON -DVEK_FUZZ=ON -DVEK_WERROR=OFF >/dev/null
cmake --build build/fuzz --target "${name}_fuzzer" -j "${VEK_JOBS:-4}"
mkdir -p "build/fuzz/${name}-corpus" "build/fuzz/findings-${name}"
ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "build/fuzz/${dir}/${name}_fuzzer" "build/fuzz/${name}-corpus" \
  "${dir}/corpus" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
  -close_fd_mask=3 "-artifact_prefix=build/fuzz/findings-${name}/"
