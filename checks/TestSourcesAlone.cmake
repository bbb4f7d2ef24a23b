# The test Checks.TestSourcesAlone (cmake -DFIRSTS=... -DBUILD_DIR=... -DJOBS=... -P this).
# The check leaves out the first source of each batch, worked out when configuring from the
# order CMake fills the batches in. Should the generated batches open with other sources, those
# would be checked nowhere: so that is checked first, then the check target is built.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${FIRSTS} entries)
set(missing "")
foreach(entry ${entries})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 unityDir)
  list(GET entry 1 source)
  string(MAKE_C_IDENTIFIER "${unityDir}" key)
  if(NOT DEFINED opening_${key})
    set(opening_${key} "")
    file(GLOB unitySources ${unityDir}/unity_*_cxx.cxx)
    foreach(unitySource ${unitySources})
      file(STRINGS ${unitySource} includes REGEX "^#include ")
      if(includes)
        list(GET includes 0 first)
        string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" first "${first}")
        list(APPEND opening_${key} ${first})
      endif()
    endforeach()
  endif()
  if(NOT source IN_LIST opening_${key})
    list(APPEND missing "${source} (batches in ${unityDir})")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "Taken as the first source of a batch, but the build's batches do not "
                      "open with it (see checks/CMakeLists.txt):\n  ${missing}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target vek_test_source_check
                        -j ${JOBS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A test source does not compile on its own (see above).")
endif()
