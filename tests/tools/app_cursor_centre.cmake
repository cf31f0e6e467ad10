# Runs the engine's application with quobble-tool headless, its cursor under
# a camera of another size than the window, the pointer near each corner and
# in the middle; the drawn cursor's centre must lie within half a pixel of
# the pointer in every frame.
# cmake -DTOOL=... -DFIXTURES=... -DFOLDER=... -P app_cursor_centre.cmake
set(pointers "13 13" "498 13" "13 370" "498 370" "256 192")
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${TOOL} --app-path ${FIXTURES} app --scene scene/board --cursor cursor/scaled --frames 10
                        --script ${FIXTURES}/cursor/corners.script --png-every 2 ${FOLDER}
                OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
if(NOT output MATCHES "frames 10\nwritten 5\n")
  message(FATAL_ERROR "unexpected output: ${output}")
endif()
set(frame 2)
foreach(pointer IN LISTS pointers)
  separate_arguments(at UNIX_COMMAND "${pointer}")
  list(GET at 0 x)
  list(GET at 1 y)
  string(REGEX REPLACE "^(.+)$" "000000\\1" number ${frame})
  string(REGEX MATCH "......$" number ${number})
  # The box of every pixel that is not the black background.
  execute_process(COMMAND convert ${FOLDER}/frame-${number}.png -trim -format "%w %h %X %Y" info:
                  OUTPUT_VARIABLE box COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "+" "" box "${box}")
  separate_arguments(box UNIX_COMMAND "${box}")
  list(GET box 0 width)
  list(GET box 1 height)
  list(GET box 2 left)
  list(GET box 3 top)
  # Twice the centre of the first and last pixels drawn, against twice the
  # pointer: within one means within half a pixel.
  math(EXPR x_off "2 * ${left} + ${width} - 1 - 2 * ${x}")
  math(EXPR y_off "2 * ${top} + ${height} - 1 - 2 * ${y}")
  if(x_off GREATER 1 OR x_off LESS -1 OR y_off GREATER 1 OR y_off LESS -1)
    message(FATAL_ERROR "pointer at ${x}, ${y}: cursor drawn over ${width} x ${height} pixels from ${left}, ${top}")
  endif()
  math(EXPR frame "${frame} + 2")
endforeach()
