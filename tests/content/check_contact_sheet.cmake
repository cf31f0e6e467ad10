# Renders the built contact sheet's scene headless into a PNG of its own and
# checks that it is not one colour and that the first cell of every row shows
# more than the backdrop (the generator starts each row with an item).
# cmake -DTOOL=<quobble-tool> -DAPP=<program folder> -DPNG=... -P check_contact_sheet.cmake
file(READ ${APP}/contact-sheet.scene scene)
if(NOT scene MATCHES "<CameraParallel Name=\"Camera\" Width=\"([0-9]+)\" Height=\"([0-9]+)\"")
  message(FATAL_ERROR "${APP}/contact-sheet.scene has no camera")
endif()
set(width ${CMAKE_MATCH_1})
set(height ${CMAKE_MATCH_2})
execute_process(COMMAND ${TOOL} --app-path ${APP} render contact-sheet.scene --camera Camera --size ${width}x${height}
                        --png ${PNG}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND convert ${PNG} -format "%k" info: OUTPUT_VARIABLE colours COMMAND_ERROR_IS_FATAL ANY)
if(colours LESS 2)
  message(FATAL_ERROR "the contact sheet is one colour")
endif()
# The colour counts of the first column's 100-pixel cells, top first, less a
# frame of 2 pixels where the frame's edge may show: each shows an item over
# the backdrop.
execute_process(COMMAND convert ${PNG} -crop 100x${height}+0+0 +repage -crop 100x100 -shave 2x2 -format "%k " info:
                OUTPUT_VARIABLE counts COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(counts UNIX_COMMAND "${counts}")
list(LENGTH counts rows)
math(EXPR expected "${height} / 100")
if(NOT rows EQUAL expected)
  message(FATAL_ERROR "the contact sheet has ${rows} rows of cells, not ${expected}")
endif()
set(row 0)
foreach(count IN LISTS counts)
  if(count LESS 2)
    message(FATAL_ERROR "the first cell of row ${row} shows only the backdrop")
  endif()
  math(EXPR row "${row} + 1")
endforeach()
