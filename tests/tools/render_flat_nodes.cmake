# Renders the scene of the flat node types with quobble-tool, headless, and
# checks the colours of chosen pixels (x, y from the top-left, as R,G,B) with
# ImageMagick.
# cmake -DTOOL=... -DFIXTURES=... -DPNG=... -P render_flat_nodes.cmake
execute_process(COMMAND ${TOOL} --app-path ${FIXTURES} render scene/flat.scene --camera Camera --at 0.1 --size 64x48
                        --png ${PNG}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(expected
  # The sprite's quadrants around (16, 24).
  "8 31 255,0,0" "23 31 0,255,0" "8 16 0,0,255" "23 16 255,255,255" "7 24 0,0,0" "24 24 0,0,0"
  # The emitter's one particle, 12 units wide around (48, 24), added.
  "45 20 0,0,255" "51 20 255,255,255" "45 28 255,0,0" "51 28 0,255,0" "40 24 0,0,0" "56 24 0,0,0")
foreach(check IN LISTS expected)
  separate_arguments(parts UNIX_COMMAND "${check}")
  list(GET parts 0 x)
  list(GET parts 1 y)
  list(GET parts 2 colour)
  execute_process(COMMAND convert ${PNG} -format "%[fx:round(255*p{${x},${y}}.r)],%[fx:round(255*p{${x},${y}}.g)],%[fx:round(255*p{${x},${y}}.b)]" info:
                  OUTPUT_VARIABLE actual COMMAND_ERROR_IS_FATAL ANY)
  # Opaque sprites keep a transparency of 0.0001: white may read 254.
  string(REPLACE "254" "255" actual "${actual}")
  if(NOT actual STREQUAL colour)
    message(FATAL_ERROR "pixel ${x}, ${y} is ${actual}, not ${colour}")
  endif()
endforeach()
