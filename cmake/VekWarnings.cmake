# Warnings of the project's own targets: every library, test program and benchmark calls
# vek_target_warnings(target). Set per target, so third-party code built in the tree keeps its own
# flags. With VEK_WERROR every warning fails the build; plind and trovex still have shadowing
# names to rename, so there warnings are shown but do not fail yet.

function(vek_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-unused-parameter)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  if(VEK_WERROR AND NOT rel MATCHES "^(plind|trovex)(/|$)")
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
