# Warnings of the project's own targets: every library, test program and benchmark calls
# vek_target_warnings(target). Set per target, so third-party code built in the tree keeps its own
# flags. With VEK_WERROR (on in the test build) every warning fails the build.

function(vek_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-unused-parameter)
  if(VEK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
