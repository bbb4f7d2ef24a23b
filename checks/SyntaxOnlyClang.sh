#!/usr/bin/env bash
# Compiler launcher of the compile checks (public headers, test sources on their own) in a gcc
# build where clang is installed (see CMakeLists.txt):
#   SyntaxOnlyClang.sh CLANG BUILD_COMPILER ARGUMENTS...
# It runs the build compiler's syntax-only command with clang instead; a suite's prefix header
# is precompiled by clang, as gcc's precompiled header is of no use to clang. Then it leaves an
# empty object file, so the build takes the source as checked until it or a header changes.
set -euo pipefail
clang=$1
shift 2

flags=()  # the suite's flags: the precompiled header is made with these
unit=()   # this source: its dependency file and the source itself
out=
prefix=
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; shift 2; continue ;;
    -MT | -MF) unit+=("$1" "$2"); shift 2; continue ;;
    -c) unit+=("$1" "$2"); shift 2; continue ;;
    -MD | -fsyntax-only) unit+=("$1"); shift; continue ;;
    -include)
      if [[ $2 == */cmake_pch.hxx ]]; then prefix=$2; shift 2; continue; fi ;;
    # gcc's own: its precompiled headers, and the warning the batches turn off.
    -fpch-preprocess | -Winvalid-pch | -Wno-subobject-linkage) shift; continue ;;
  esac
  flags+=("$1")
  shift
done

pch=()
if [ -n "$prefix" ]; then
  # One per prefix header and set of flags (suites share a prefix header with flags of their
  # own); made again when the build has made its own again (the header or one it includes
  # changed). The lock keeps parallel sources of a suite from making it twice.
  key=$(printf '%s\n' "$clang" "${flags[@]}" | md5sum | cut -c1-16)
  file="${prefix%.hxx}.clang-$key.pch"
  built="$prefix"
  [ -e "$prefix.gch" ] && built="$prefix.gch"
  exec 9>"$file.lock"
  flock 9
  if [ ! -e "$file" ] || [ "$built" -nt "$file" ]; then
    "$clang" "${flags[@]}" -Wno-pragma-system-header-outside-header -x c++-header "$prefix" \
      -o "$file.tmp"
    mv -f "$file.tmp" "$file"
  fi
  flock -u 9
  pch=(-include-pch "$file")
fi

"$clang" "${flags[@]}" "${pch[@]}" "${unit[@]}"
if [ -n "$out" ]; then : >"$out"; fi
