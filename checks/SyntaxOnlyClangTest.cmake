# The test Checks.SyntaxOnlyClang (cmake -DLAUNCHER=... -DCLANG=... -DWORK=... -P this): the
# launcher the compile checks use with clang must fail a file that does not compile on its own
# and pass one that does; a check that passes everything would pass unnoticed.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/pch)
set(prefix ${WORK}/pch/cmake_pch.hxx)
file(WRITE ${prefix} "#pragma GCC system_header\n#include <vector>\n")
file(WRITE ${WORK}/vector.cpp "int count() { return static_cast<int>(std::vector<int>{1}.size()); }\n")
file(WRITE ${WORK}/deque.cpp "int count() { return static_cast<int>(std::deque<int>{1}.size()); }\n")

# Runs the launcher as the build runs it: gcc's command line, gcc's own flags included.
function(check source expected what)
  set(object ${WORK}/${source}.o)
  file(REMOVE ${object})
  execute_process(COMMAND bash ${LAUNCHER} ${CLANG} /usr/bin/c++ -DPROBE=\"a\ b\" -Wall -Werror
                          -fpch-preprocess -Winvalid-pch -Wno-subobject-linkage -std=c++17
                          -fsyntax-only -include ${prefix} -MD -MT ${object} -MF ${object}.d
                          -o ${object} -c ${WORK}/${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "pass")
    if(NOT result EQUAL 0 OR NOT EXISTS ${object} OR NOT EXISTS ${object}.d)
      message(FATAL_ERROR "${what}: expected to pass with an object and its dependencies, "
                          "got ${result}:\n${output}")
    endif()
  elseif(result EQUAL 0 OR EXISTS ${object})
    message(FATAL_ERROR "${what}: expected to fail without an object, got ${result}")
  elseif(NOT output MATCHES "deque")
    message(FATAL_ERROR "${what}: failed for another reason:\n${output}")
  endif()
endfunction()

check(vector.cpp pass "A source using what its prefix header includes")
file(GLOB made ${WORK}/pch/*.pch)
list(LENGTH made count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "Expected one precompiled header made by clang, found: ${made}")
endif()
check(deque.cpp fail "A source using what nothing it includes declares")

# The build makes its precompiled header again when the prefix header changes: so does clang's.
file(WRITE ${prefix} "#pragma GCC system_header\n#include <vector>\n#include <deque>\n")
file(TOUCH ${prefix}.gch)
check(deque.cpp pass "The same source after its prefix header changed")
