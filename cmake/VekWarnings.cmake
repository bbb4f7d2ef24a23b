# Warnings of the project's own targets: every library, test program and benchmark calls
# vek_target_warnings(target). Set per target, so third-party code built in the tree keeps its own
# flags. With VEK_WERROR (on in the test build) every warning fails the build.

function(vek_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-unused-parameter)
  # Every overriding function says `override`, so a changed base signature fails to compile
  # instead of silently adding a new virtual. Both compilers check it (the build is clean with
  # gcc and with clang).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wsuggest-override)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wsuggest-override -Winconsistent-missing-override)
  endif()
  if(VEK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
