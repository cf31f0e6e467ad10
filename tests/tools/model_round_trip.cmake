# Writes the cube from its OBJ text and as the built-in shape, checks both
# are the same 932 bytes, and reads the file back with "model dump".
# cmake -DTOOL=... -DFIXTURES=... -DFOLDER=... -P model_round_trip.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${TOOL} model make ${FIXTURES}/cube.obj ${FOLDER}/obj.mdl COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TOOL} model make cube ${FOLDER}/shape.mdl COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${FOLDER}/obj.mdl size)
if(NOT size EQUAL 932)
  message(FATAL_ERROR "the cube has ${size} bytes")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FOLDER}/obj.mdl ${FOLDER}/shape.mdl
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TOOL} model dump ${FOLDER}/obj.mdl OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
set(expected "Positions 72\nNormals 72\nUV0 48\nDiffuses 0\nIndices 36\nvertices 24, triangles 12, sphere centre 0 0 0 radius 1.7320508\n")
if(NOT dump STREQUAL expected)
  message(FATAL_ERROR "dump printed:\n${dump}")
endif()
