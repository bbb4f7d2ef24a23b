#!/bin/sh
# Compiler launcher of the stand-alone check of test sources: runs the compile command (which
# asks for syntax only, so the compiler writes no object) and then leaves an empty object file,
# so the build takes the source as checked until it or one of its headers changes.
out=
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then out=$arg; fi
  prev=$arg
done
"$@" || exit
if [ -n "$out" ]; then : >"$out"; fi
