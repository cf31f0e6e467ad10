# Runs the engine's application with quobble-tool headless along a scripted
# mouse path (the pointer at (100, 100), then at (300, 200) from frame 301);
# frames 300 and 600 must show the cursor on the pointer of their time and
# nothing where it was.
#   CASE=fixture: the fixtures' empty scene under the quadrants picture,
#                 centred on the pointer;
#   CASE=content: the game's pointer from data.pak, its tip on the pointer,
#                 over its own scene, whose pointer stays at the centre.
# cmake -DTOOL=... -DFIXTURES=... -DFOLDER=... -DCASE=... -P app_cursor_path.cmake
if(CASE STREQUAL "fixture")
  set(run --app-path ${FIXTURES} app --scene scene/board --cursor cursor/quadrants)
  # The picture's quadrants: blue left-top, white right-top, red left-bottom,
  # green right-bottom; 16 pixels across.
  set(at_first "96 96 0,0,255;104 96 255,255,255;96 104 255,0,0;104 104 0,255,0;100 110 0,0,0;89 100 0,0,0;300 200 0,0,0")
  set(at_second "296 196 0,0,255;304 196 255,255,255;296 204 255,0,0;304 204 0,255,0;300 210 0,0,0;311 200 0,0,0;100 100 0,0,0")
else()
  set(run app --scene data/cursor/pointer --cursor data/cursor/pointer)
  # White just below the tip, black beside its upper edge and left of it; the
  # still pointer, drawn by the scene's own pass, blends a little greyer.
  set(at_first "104 106 255,255,255;115 103 0,0,0;97 100 0,0,0;304 206 0,0,0;259 198 252,252,252")
  set(at_second "304 206 255,255,255;315 203 0,0,0;297 200 0,0,0;104 106 0,0,0;259 198 252,252,252")
endif()
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${TOOL} ${run} --frames 600 --script ${FIXTURES}/cursor/path.script --png-every 300 ${FOLDER}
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
check_pixels(${FOLDER}/frame-000300.png "${at_first}")
check_pixels(${FOLDER}/frame-000600.png "${at_second}")
