# Keeps each platform in its own folder: run as cmake -DSOURCE_DIR=<repository> -P PlatformBoundary.cmake.
#
# - Only the platform folders (src/platform, tests/platform, bench/platform) and the app shells
#   (apps/desktop, apps/web) include a platform's headers (SDL, emscripten, libcurl) or call into
#   JavaScript (EM_JS, EM_ASM).
# - Nothing anywhere asks which platform it is built for (__EMSCRIPTEN__, a TOLLIVAR_WEB define):
#   the build picks the folder.
# - The engine, the drawing layer and the game never include a platform folder's headers.
# - Every platform folder defines every function of src/engine/Platform.h, the one not being built
#   included, so a platform is not left behind by a change the build of the other cannot see.
# Each fault is printed with the file it is in and the line that shows it; any fault fails the run.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "PlatformBoundary.cmake needs -DSOURCE_DIR=<the repository>")
endif()

set(faults 0)

function(fault file what line)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  string(STRIP "${line}" line)
  message("${shown}: ${what}: ${line}")
  math(EXPR count "${faults} + 1")
  set(faults ${count} PARENT_SCOPE)
endfunction()

# Every line of `file` that matches `regex` is one fault.
function(check file regex what)
  file(STRINGS ${file} hits REGEX "${regex}")
  foreach(hit IN LISTS hits)
    fault(${file} "${what}" "${hit}")
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE code LIST_DIRECTORIES false
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/apps/*.h ${SOURCE_DIR}/apps/*.cpp
  ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp)
if(NOT code)
  message(FATAL_ERROR "no code found under ${SOURCE_DIR}: is SOURCE_DIR the repository?")
endif()

set(platform_header "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|emscripten|curl/)")
set(javascript "EM_JS|EM_ASM|EMSCRIPTEN_KEEPALIVE")
set(platform_test "__EMSCRIPTEN__|TOLLIVAR_WEB[^_]|TOLLIVAR_WEB$")
set(platform_include "^[ \t]*#[ \t]*include[ \t]*\"platform/")

foreach(file IN LISTS code)
  file(RELATIVE_PATH path ${SOURCE_DIR} ${file})
  check(${file} "${platform_test}" "asks which platform it is built for")
  if(path MATCHES "^(src|tests|bench)/platform/" OR path MATCHES "^apps/(desktop|web)/")
    continue()
  endif()
  check(${file} "${platform_header}" "includes a platform's header outside the platform folders")
  check(${file} "${javascript}" "calls into JavaScript outside the platform folders")
  if(path MATCHES "^src/")
    check(${file} "${platform_include}" "includes a platform folder's header")
  endif()
endforeach()

# What Platform.h declares, each platform folder defines.
file(STRINGS ${SOURCE_DIR}/src/engine/Platform.h declarations REGEX "^std::[a-z_]+<[A-Za-z]+> [A-Za-z]+\\(\\);")
set(functions "")
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE "^std::[a-z_]+<[A-Za-z]+> ([A-Za-z]+)\\(.*" "\\1" name "${declaration}")
  list(APPEND functions ${name})
endforeach()
if(NOT functions)
  message(FATAL_ERROR "src/engine/Platform.h declares no function this check can read")
endif()
file(GLOB platforms LIST_DIRECTORIES true ${SOURCE_DIR}/src/platform/*)
foreach(platform IN LISTS platforms)
  if(NOT IS_DIRECTORY ${platform})
    continue()
  endif()
  file(GLOB sources ${platform}/*.cpp)
  set(defined "")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} definitions REGEX "^std::[a-z_]+<[A-Za-z]+> [A-Za-z]+\\(\\) {")
    foreach(definition IN LISTS definitions)
      string(REGEX REPLACE "^std::[a-z_]+<[A-Za-z]+> ([A-Za-z]+)\\(.*" "\\1" name "${definition}")
      list(APPEND defined ${name})
    endforeach()
  endforeach()
  foreach(name IN LISTS functions)
    if(NOT name IN_LIST defined)
      fault(${platform} "does not define a function of src/engine/Platform.h" "${name}")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) in keeping the platforms to their folders")
endif()
list(LENGTH code files)
list(LENGTH functions count)
message("${files} files kept to their platforms; ${count} functions of Platform.h defined by each")
