# Writes the contact sheet's scene below the program folder and renders it
# headless into a PNG beside data.pak. The build runs it in the tests'
# environment: offscreen, no GL driver threads, and the sanitizers' options,
# without which the leak checker's tracer sometimes crashes at exit.
# cmake -DPYTHON=... -DTABLE=... -DTOOL=<quobble-tool> -DAPP=<program folder> -DPNG=... -P contact_sheet.cmake
set(source content/generate/contact_sheet.py)
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/generate/contact_sheet.py ${TABLE} ${APP}/contact-sheet.scene
                OUTPUT_VARIABLE size OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${source} failed: ${status}")
endif()
execute_process(COMMAND ${TOOL} --app-path ${APP} render contact-sheet.scene --camera Camera --size ${size} --png ${PNG}
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quobble-tool render of the contact sheet failed (${status}):\n${log}")
endif()
