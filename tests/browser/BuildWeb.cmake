# cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P BuildWeb.cmake: builds the web page with the `web` preset,
# configuring it first when its build folder is new. Emscripten's tools need Debian's Node.js modules.
set(ENV{NODE_PATH} /usr/share/nodejs)
if(NOT EXISTS ${BUILD_DIR}/build.ninja)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset web -S ${SOURCE_DIR} -B ${BUILD_DIR} WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the web preset failed (${status})")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target tollivar RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the web page failed (${status})")
endif()
