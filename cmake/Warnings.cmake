# Warnings on for our own targets only; third-party headers come in as system includes.
function(tollivar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(EMSCRIPTEN)
    # Debian's emscripten has only <experimental/coroutine>, which its clang flags at every coroutine.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
endfunction()
