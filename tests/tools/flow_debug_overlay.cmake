# Runs quobble-tool flow over the flow fixtures with "Debug" active, naming
# the game's own debug scene: its "FPS" Text loads the packed font and the
# overlay draws over the menu for two seconds of frames.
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
