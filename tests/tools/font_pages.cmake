# Has quobble-tool write a symbol atlas's pages into FOLDER and checks that
# each is a page of the printed size with ink on it, read with ImageMagick.
# cmake -DTOOL=... -DFOLDER=... -P font_pages.cmake
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${TOOL} font data/fonts/score.symdict --pages ${FOLDER}
                OUTPUT_VARIABLE printed COMMAND_ERROR_IS_FATAL ANY)
foreach(page glyph outline)
  string(REGEX MATCH "${page} page: ([0-9]+x[0-9]+)" found "${printed}")
  if(NOT found)
    message(FATAL_ERROR "no ${page} page size in:\n${printed}")
  endif()
  execute_process(COMMAND convert ${FOLDER}/${page}.png -format "%wx%h %[fx:maxima.a]" info:
                  OUTPUT_VARIABLE read COMMAND_ERROR_IS_FATAL ANY)
  if(NOT read STREQUAL "${CMAKE_MATCH_1} 1")
    message(FATAL_ERROR "${page}.png is \"${read}\", not a ${CMAKE_MATCH_1} page with opaque ink")
  endif()
endforeach()
