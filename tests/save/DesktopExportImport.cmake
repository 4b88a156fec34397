# Exports a kept version-1 save with the desktop game, imports it into another save with the
# desktop game (which then finds no display, and stops), and checks with the runner that the
# second save holds the first to the last digit and kept the game it replaced; then damages the
# second save and sees the desktop game load the restore point instead, saying so.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
file(COPY_FILE ${FIXTURE} ${DIR}/a.txt)
file(WRITE ${DIR}/b.txt "tollivar-preferences 1\nint firstInit 1\nint level 2\nend 2\n")

function(run what expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          SDL_VIDEODRIVER=no-display-here ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err WORKING_DIRECTORY ${DIR})
  if(NOT status STREQUAL expected)
    message(FATAL_ERROR "${what}: exit status ${status}, expected ${expected}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run("export with the desktop game" 0 ${GAME} --save a.txt --export a.tollivar)
file(READ ${DIR}/a.tollivar exported)
if(NOT exported MATCHES "^TOLLIVAR1:[A-Za-z0-9_-]+:[0-9a-f]+:END\n$")
  message(FATAL_ERROR "not an export string: ${exported}")
endif()

# The import happens before the window opens; there is no display, so the game stops after it.
run("import with the desktop game" 1 ${GAME} --save b.txt --import a.tollivar)
if(NOT out MATCHES "imported: level 6" OR NOT err MATCHES "no display")
  message(FATAL_ERROR "the import did not say what it loaded:\n${out}\n${err}")
endif()
run("export of the imported save" 0 ${SIM} save export --save b.txt)
if(NOT out STREQUAL exported)
  message(FATAL_ERROR "the imported save differs from the exported one:\n${out}\n${exported}")
endif()
run("restore points" 0 ${SIM} save points --save b.txt)
if(NOT out MATCHES "^0  [0-9]+  [0-9][0-9]:[0-9][0-9]  import  level 2, ")
  message(FATAL_ERROR "no restore point of the replaced game:\n${out}")
endif()

# One digit of the money changes on disk.
file(READ ${DIR}/b.txt saved)
string(REGEX REPLACE "\nfloat money 2" "\nfloat money 3" damaged "${saved}")
if(damaged STREQUAL saved)
  message(FATAL_ERROR "no money line to damage in:\n${saved}")
endif()
file(WRITE ${DIR}/b.txt "${damaged}")
run("start on a damaged save" 0 ${GAME} --save b.txt --export c.tollivar)
if(NOT err MATCHES "Your save could not be read\\. The game from [0-9][0-9]:[0-9][0-9], .* earlier, was restored\\. The damaged copy was kept\\.")
  message(FATAL_ERROR "no word of the recovery:\n${err}")
endif()
file(GLOB aside ${DIR}/b.txt.broken-*)
list(LENGTH aside kept)
if(NOT kept EQUAL 1)
  message(FATAL_ERROR "the damaged copy was not kept aside (${aside})")
endif()
file(READ ${aside} keptText)
if(NOT keptText STREQUAL damaged)
  message(FATAL_ERROR "the copy kept aside is not the damaged save")
endif()
