# Runs the engine's application with quobble-tool headless: an empty scene,
# the quadrants picture as the cursor and a scripted mouse path; frames 300
# and 600 must show the cursor centred on the pointer of their time and
# nothing where it was.
# cmake -DTOOL=... -DFIXTURES=... -DFOLDER=... -P app_cursor_path.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${TOOL} --app-path ${FIXTURES} app --scene scene/board --cursor cursor/quadrants --frames 600
                        --script ${FIXTURES}/cursor/path.script --png-every 300 ${FOLDER}
                OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
if(NOT output MATCHES "frames 600\nwritten 2\n")
  message(FATAL_ERROR "unexpected output: ${output}")
endif()
file(GLOB frames RELATIVE ${FOLDER} ${FOLDER}/*)
if(NOT frames STREQUAL "frame-000300.png;frame-000600.png")
  message(FATAL_ERROR "unexpected files: ${frames}")
endif()
execute_process(COMMAND identify -format "%w %h" ${FOLDER}/frame-000300.png OUTPUT_VARIABLE size
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT size STREQUAL "512 384")
  message(FATAL_ERROR "frame of ${size}, not the client area's 512 384")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/check_pixels.cmake)
# The picture's quadrants: blue left-top, white right-top, red left-bottom,
# green right-bottom; 16 pixels across.
check_pixels(${FOLDER}/frame-000300.png
  "96 96 0,0,255;104 96 255,255,255;96 104 255,0,0;104 104 0,255,0;100 110 0,0,0;89 100 0,0,0;300 200 0,0,0")
check_pixels(${FOLDER}/frame-000600.png
  "296 196 0,0,255;304 196 255,255,255;296 204 255,0,0;304 204 0,255,0;300 210 0,0,0;311 200 0,0,0;100 100 0,0,0")
