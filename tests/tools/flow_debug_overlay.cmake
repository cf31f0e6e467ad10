# Runs quobble-tool flow over the flow fixtures with "Debug" active, naming
# the game's own debug scene: its "FPS" Text loads the packed font and the
# overlay draws over the menu for two seconds of frames. Then draws the
# packed debug scene through its camera and checks that its only ink is the
# count at the top-left corner of the playfield.
# cmake -DTOOL=<quobble-tool> -DAPP=<program folder> -DFIXTURES=<flow fixtures>
#       -DFOLDER=<scratch> -P flow_debug_overlay.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(CREATE_LINK ${APP}/data.pak ${FOLDER}/data.pak SYMBOLIC)
file(COPY ${FIXTURES}/data DESTINATION ${FOLDER})
execute_process(COMMAND ${TOOL} --app-path ${FOLDER} flow data/debug.game --frames 130
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}, expected 0")
endif()
set(expected "screen 0 1 Menu data/menu.screen MainMenuScreen\nbackend 1 1 initialized\nbackend 130 1 destroyed\n")
string(FIND "${output}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "standard output lacks:\n${expected}")
endif()

set(frame ${FOLDER}/debug.png)
execute_process(COMMAND ${TOOL} --app-path ${FOLDER} render data/debug.scene --camera Camera --size 960x640
                        --png ${frame}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND convert ${frame} -format "%@" info:
                OUTPUT_VARIABLE ink COMMAND_ERROR_IS_FATAL ANY)
if(NOT ink MATCHES "^([0-9]+)x([0-9]+)\\+([0-9]+)\\+([0-9]+)$")
  message(FATAL_ERROR "no ink in ${frame}: ${ink}")
endif()
# "0" in 22-point type with its shadow: 8 pixels in from the left, its top
# below the line's ascent.
if(CMAKE_MATCH_3 LESS 6 OR CMAKE_MATCH_3 GREATER 12 OR CMAKE_MATCH_4 GREATER 24 OR CMAKE_MATCH_1 GREATER 30
   OR CMAKE_MATCH_2 GREATER 30)
  message(FATAL_ERROR "the count's ink ${ink} is not at the top-left corner")
endif()
