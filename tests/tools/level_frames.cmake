# Runs TOOL (the level command) on level 7 for 4 frames writing every second
# one to FOLDER: frames 2 and 4 are there, 960 x 640 like the field, show the
# blue monster at (300, 150) and the purple one at (700, 150), y up, and the
# printed events are those of a run without frames.
# cmake -DTOOL=... -DSCENE=... -DFOLDER=... -P level_frames.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_pixels.cmake)
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${TOOL} 7 --scene ${SCENE} --frames 4 --png-every 2 ${FOLDER}
                OUTPUT_VARIABLE drawn COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TOOL} 7 --scene ${SCENE} --frames 4 OUTPUT_VARIABLE plain COMMAND_ERROR_IS_FATAL ANY)
if(NOT drawn STREQUAL plain)
  message(FATAL_ERROR "drawing changed the events:\n${drawn}\n----\n${plain}")
endif()
file(GLOB frames RELATIVE ${FOLDER} ${FOLDER}/*)
if(NOT frames STREQUAL "frame-000002.png;frame-000004.png")
  message(FATAL_ERROR "frames written: ${frames}")
endif()
foreach(frame IN LISTS frames)
  # The PNG header's width and height.
  file(READ ${FOLDER}/${frame} size OFFSET 16 LIMIT 8 HEX)
  if(NOT size STREQUAL "000003c000000280")
    message(FATAL_ERROR "${frame} is not 960 x 640: ${size}")
  endif()
endforeach()
check_pixels(${FOLDER}/frame-000004.png "270 490 50,90,220;690 490 150,60,200")
