# Renders the scene of the flat node types with quobble-tool, headless, and
# checks the colours of chosen pixels (x, y from the top-left, as R,G,B) with
# ImageMagick.
# cmake -DTOOL=... -DFIXTURES=... -DPNG=... -P render_flat_nodes.cmake
execute_process(COMMAND ${TOOL} --app-path ${FIXTURES} render scene/flat.scene --camera Camera --at 0.1 --size 128x96
                        --png ${PNG}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(expected
  # The sprite's quadrants around (16, 24).
  "8 79 255,0,0" "23 79 0,255,0" "8 64 0,0,255" "23 64 255,255,255" "7 72 0,0,0" "24 72 0,0,0"
  # The emitter's one particle, 12 units wide around (48, 24), added.
  "45 68 0,0,255" "51 68 255,255,255" "45 76 255,0,0" "51 76 0,255,0" "40 72 0,0,0" "56 72 0,0,0"
  # The image hanging from (80, 40).
  "84 67 255,0,0" "92 67 0,255,0" "84 59 0,0,255" "92 59 255,255,255" "78 64 0,0,0"
  # The yellow band in the right-top corner.
  "100 4 255,255,0" "124 12 255,255,0" "94 8 0,0,0" "100 18 0,0,0"
  # The magenta plane, 24 x 16 from (8, 56).
  "10 37 255,0,255" "30 25 255,0,255" "34 30 0,0,0"
  # The billboard's sprite around (48, 64), upright although the node turns.
  "44 35 255,0,0" "52 27 255,255,255" "44 27 0,0,255" "52 35 0,255,0"
  # The grouper's two sprites side by side from (60, 80), placed by their own positions.
  "64 11 255,0,0" "72 11 0,255,0" "80 11 255,0,0" "88 3 255,255,255" "58 8 0,0,0"
  # The flip-book's one frame centred on (112, 48).
  "108 51 255,0,0" "116 43 255,255,255" "102 47 0,0,0"
  # The trace's ribbon along y = 50 from x = 62 to 78, white at half.
  "70 45 128,128,128" "64 48 128,128,128" "70 38 0,0,0")
include(${CMAKE_CURRENT_LIST_DIR}/check_pixels.cmake)
check_pixels(${PNG} "${expected}")
