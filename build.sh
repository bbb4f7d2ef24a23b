#!/usr/bin/env bash
# Sets up a Debian machine (installs only what is missing), builds, and runs the program or
# every test.
#   ./build.sh          build the run build (RelWithDebInfo) and start the program
#   ./build.sh test     build the test build (sanitizers on) and run every test
#   ./build.sh tsan     build with the thread sanitizer and run the suites that start threads
#   ./build.sh bench    build the benchmarks and run them
#   ./build.sh format   check that the sources follow .clang-format (changes nothing)
set -euo pipefail
cd "$(dirname "$0")"

mode="${1:-run}"
# locales: localedef and the locale sources, so the tests under a decimal-comma locale run.
# fonts-wqy-microhei: CJK glyphs for the text viewer's wrapping and screenshots.
packages=(build-essential cmake ninja-build ccache qtbase5-dev libqt5svg5-dev libgtest-dev
          fonts-dejavu-core fonts-wqy-microhei locales openssl libqt5serialport5-dev libgl-dev
          libgl1-mesa-dri xvfb xauth socat)
# The desktop tests (label "desktop") drive the program on a virtual display with a window
# manager, key and mouse input and screenshots. The menu built over the toolkit's private menu
# data is tested with the toolkit's private headers (elsewhere that case is skipped). clang
# parses the files of the two compile checks (headers and test sources on their own) faster.
if [ "$mode" = test ]; then
  packages+=(openbox xdotool imagemagick x11-utils qtbase5-private-dev clang)
fi
# The benchmarks show rg and xmllint beside our figures.
if [ "$mode" = bench ]; then packages+=(ripgrep libxml2-utils); fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

jobs="${VEK_JOBS:-$(nproc)}"
# Every C++ source of ours (deliverables, tests, benchmarks, checks) follows .clang-format.
format_check() {
  if ! command -v clang-format >/dev/null; then
    echo "clang-format not found (Debian package clang-format)" >&2
    return 2
  fi
  local dirs=()
  for d in base plind trovex bench checks; do [ -d "$d" ] && dirs+=("$d"); done
  find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -r -n 64 -P "$jobs" clang-format --dry-run -Werror
}

configure() {  # dir, extra cmake arguments
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

case "$mode" in
  run)
    configure build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_BUILD_TESTS=OFF
    cmake --build build/run -j "$jobs"
    exec build/run/trovex/trovex "${@:2}"
    ;;
  test)
    # -Og, not -O0: about the same compile time, and the compiler drops the checks it proves
    # redundant. That halves the sanitizers' data, which each of the thousands of test processes
    # relocates at its start, and the cases run faster.
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON -DVEK_BUILD_TESTS=ON -DVEK_BUILD_BENCH=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" -DVEK_UNITY_TESTS=ON -DVEK_HEADER_CHECK_JOBS="$jobs"
    if command -v clang-format >/dev/null; then
      format_check
    else
      echo "clang-format not installed: formatting not checked"
    fi
    cmake --build build/test -j "$jobs"
    cd build/test
    # Four times as many cases as cores: most cases wait for most of their time (window
    # exposure, the logger's closing pause, child processes), and each case is a process of its
    # own. Measured on 2 cores: with twice as many the cores were busy 45 % of the time.
    ctest --output-on-failure -j "$((jobs * 4))" --timeout 300
    ;;
  tsan)
    # Address and thread sanitizer do not mix: a build of its own. With clang (and its sanitizer
    # runtime) installed it is a clang build, warnings as errors and the benchmarks included: the
    # clang compile of everything, besides gcc's in the test build. -O1: at -O0 the sanitizer's
    # checks slow the longest cases (a 4 GiB checksum, a line index in 100 000 pool chunks) past
    # their 300 s; -g1 keeps the reports' lines.
    # It runs the cases labelled "threads" (suites using the pool, threads of their own, sockets
    # or processes; the list is in base/tests/CMakeLists.txt). The toolkit library is not
    # instrumented: its own allocations and locks are left out, cmake/tsan.supp names the
    # reports that lie inside it, and base/srcPlatform/TsanToolkitLocks.cpp marks its locks as
    # our code takes them. Any other report fails its case (exit code 66).
    tsan_dir=build/tsan
    tsan_args=()
    if command -v clang++ >/dev/null &&
       echo 'int main() { return 0; }' | clang++ -fsanitize=thread -x c++ - -o /dev/null 2>/dev/null; then
      tsan_dir=build/tsan-clang
      tsan_args=(-DCMAKE_CXX_COMPILER=clang++ -DVEK_WERROR=ON -DVEK_BUILD_BENCH=ON)
    fi
    configure "$tsan_dir" -DCMAKE_BUILD_TYPE=Debug -DVEK_TSAN=ON -DVEK_BUILD_TESTS=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVEK_UNITY_TESTS=ON -DVEK_HEADER_CHECK_JOBS="$jobs" \
      "${tsan_args[@]}"
    cmake --build "$tsan_dir" -j "$jobs"
    export TSAN_OPTIONS="second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$PWD/cmake/tsan.supp ${TSAN_OPTIONS:-}"
    cd "$tsan_dir"
    ctest --output-on-failure -L threads -j "$jobs"
    ;;
  bench)
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DVEK_BUILD_TESTS=OFF -DVEK_BUILD_BENCH=ON
    cmake --build build/bench -j "$jobs"
    for b in build/bench/bench/bench_*; do
      if [ -f "$b" ] && [ -x "$b" ]; then "$b"; fi
    done
    ;;
  format)
    format_check
    echo "Formatting matches .clang-format."
    ;;
  *)
    echo "usage: $0 [run|test|tsan|bench|format]" >&2
    exit 2
    ;;
esac
