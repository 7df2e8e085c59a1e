# Runs the picture and sound generators into OUT and fails when any result differs from the
# file committed under assets/: a generator was changed without regenerating its output.
#   cmake -DSHEETS=... -DSOUNDS=... -DSOURCE_DIR=... -DOUT=... -P compare_generated.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/sheets" "${OUT}/sounds")
execute_process(COMMAND "${SHEETS}" "${OUT}/sheets" RESULT_VARIABLE sheets_result)
execute_process(COMMAND "${SOUNDS}" "${OUT}/sounds" RESULT_VARIABLE sounds_result)
if(NOT sheets_result EQUAL 0 OR NOT sounds_result EQUAL 0)
  message(FATAL_ERROR "a generator failed: make_sheets ${sheets_result}, make_sounds ${sounds_result}")
endif()
set(stale)
foreach(file sheets/tiles.png sheets/buttons.png sheets/blank.png sheets/about.png
             sounds/button.wav sounds/click.wav sounds/cross.wav sounds/back.wav sounds/right.wav)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${file}" "${SOURCE_DIR}/assets/${file}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale "assets/${file}")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "stale generated files (see assets/README.md to regenerate): ${stale}")
endif()
