# Renders the game's three kinds of text with its content fonts through
# quobble-tool, headless, and checks the frame: each text's ink where its font
# puts it, in its font's colours, and the backdrop everywhere else.
# - the TrueType label: where the text tool draws the same word with the same
#   face, size and outline (FreeType through the text library);
# - the bitmap-font label: where the letters of the generated description
#   place the ink of the generated picture;
# - the score's atlas: as wide and high as the text tool's outlined digits,
#   starting at its node.
# cmake -DTOOL=<quobble-tool> -DAPP=<program folder> -DGENERATED=<content build's generated folder>
#       -DFIXTURES=<folder> -DFOLDER=<scratch> -P render_text_labels.cmake
set(generated ${GENERATED})
set(bold ${generated}/data/fonts/dejavusans-bold.ttf)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/text)
file(CREATE_LINK ${APP}/data.pak ${FOLDER}/data.pak SYMBOLIC)
file(COPY ${FIXTURES}/text/labels.scene DESTINATION ${FOLDER}/text)
set(frame ${FOLDER}/labels.png)
execute_process(COMMAND ${TOOL} --app-path ${FOLDER} render text/labels.scene --camera Camera --size 256x128
                        --png ${frame}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# box_of(<image> <crop> <out>): the smallest box holding every pixel that is
# not exactly the corner's colour (alpha for a picture with alpha), as the
# list "left;top;right;bottom" (inclusive) in the image.
function(box_of image crop out)
  execute_process(COMMAND convert ${image} -crop ${crop} -format "%X %Y" info:
                  OUTPUT_VARIABLE origin COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND convert ${image} -crop ${crop} +repage ${ARGN} -format "%@" info:
                  OUTPUT_VARIABLE trim COMMAND_ERROR_IS_FATAL ANY)
  if(NOT trim MATCHES "^([0-9]+)x([0-9]+)\\+([0-9]+)\\+([0-9]+)$" OR NOT origin MATCHES "^\\+?([0-9]+) \\+?([0-9]+)$")
    message(FATAL_ERROR "no ink in ${crop} of ${image}: ${trim}")
  endif()
  string(REGEX MATCH "^([0-9]+)x([0-9]+)\\+([0-9]+)\\+([0-9]+)$" _ "${trim}")
  set(w ${CMAKE_MATCH_1})
  set(h ${CMAKE_MATCH_2})
  set(x ${CMAKE_MATCH_3})
  set(y ${CMAKE_MATCH_4})
  string(REGEX MATCH "^\\+?([0-9]+) \\+?([0-9]+)$" _ "${origin}")
  math(EXPR left "${CMAKE_MATCH_1} + ${x}")
  math(EXPR top "${CMAKE_MATCH_2} + ${y}")
  math(EXPR right "${left} + ${w} - 1")
  math(EXPR bottom "${top} + ${h} - 1")
  set(${out} "${left};${top};${right};${bottom}" PARENT_SCOPE)
endfunction()

# moved_box(<box> <dx> <dy> <out>): the box moved right by dx and down by dy.
function(moved_box box dx dy out)
  list(GET box 0 l)
  list(GET box 1 t)
  list(GET box 2 r)
  list(GET box 3 b)
  math(EXPR l "${l} + ${dx}")
  math(EXPR t "${t} + ${dy}")
  math(EXPR r "${r} + ${dx}")
  math(EXPR b "${b} + ${dy}")
  set(${out} "${l};${t};${r};${b}" PARENT_SCOPE)
endfunction()

# joined_box(<box> <other> <out>): the smallest box holding both; an empty
# box gives the other.
function(joined_box box other out)
  if(NOT box)
    set(${out} "${other}" PARENT_SCOPE)
    return()
  endif()
  set(joined)
  foreach(edge RANGE 3)
    list(GET box ${edge} a)
    list(GET other ${edge} b)
    if((edge LESS 2 AND b LESS a) OR (edge GREATER 1 AND b GREATER a))
      set(a ${b})
    endif()
    list(APPEND joined ${a})
  endforeach()
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# expect_box(<what> <actual> <expected>): the left and top edges exact, the
# right and bottom ones at most a pixel further out, where the device's
# filtering spreads the last texel's ink into the next pixel.
function(expect_box what actual expected)
  foreach(edge RANGE 3)
    list(GET actual ${edge} a)
    list(GET expected ${edge} e)
    math(EXPR difference "${a} - ${e}")
    if(difference LESS 0 OR difference GREATER 1 OR (edge LESS 2 AND NOT difference EQUAL 0))
      message(FATAL_ERROR "${what}'s ink lies at [${actual}] (left, top, right, bottom), not [${expected}]")
    endif()
  endforeach()
endfunction()

# expect_colour(<what> <crop> <R,G,B>): some pixel of the crop is within 3 a
# channel of the colour (opaque text keeps a transparency of 0.0001).
function(expect_colour what crop colour)
  execute_process(COMMAND convert ${frame} -crop ${crop} +repage -format %c histogram:info:-
                  OUTPUT_VARIABLE histogram COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "," ";" wanted "${colour}")
  string(REGEX MATCHALL "\\(([0-9]+),([0-9]+),([0-9]+)" found "${histogram}")
  foreach(entry IN LISTS found)
    string(REGEX MATCH "\\(([0-9]+),([0-9]+),([0-9]+)" _ "${entry}")
    set(near TRUE)
    foreach(channel RANGE 2)
      math(EXPR index "${channel} + 1")
      list(GET wanted ${channel} w)
      math(EXPR difference "${CMAKE_MATCH_${index}} - ${w}")
      if(difference GREATER 3 OR difference LESS -3)
        set(near FALSE)
      endif()
    endforeach()
    if(near)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${what} shows no pixel of ${colour}")
endfunction()

# The TrueType label: "Play" in button.font (bold 26, white, a 2-pixel ink
# outline) from (8, 96) up, its baseline on that row. The text tool's picture
# is the node's texture; the quad's bottom lies the bottom margin below the
# baseline, 128 - 96 = 32 rows from the frame's top.
execute_process(COMMAND ${TOOL} text --font ${bold} --size 26 --outline 2 --png ${FOLDER}/play.png Play
                OUTPUT_VARIABLE metrics COMMAND_ERROR_IS_FATAL ANY)
if(NOT metrics MATCHES "^image ([0-9]+) x ([0-9]+), .* bottom margin ([0-9]+),")
  message(FATAL_ERROR "the text tool printed ${metrics}")
endif()
math(EXPR quad_top "32 + ${CMAKE_MATCH_3} - ${CMAKE_MATCH_2}")
box_of(${FOLDER}/play.png 100%x100% drawn -alpha extract)
moved_box("${drawn}" 8 ${quad_top} play)
box_of(${frame} 256x42+0+0 actual -alpha off)
expect_box("The TrueType label" "${actual}" "${play}")
expect_colour("The TrueType label" 256x42+0+0 255,255,255)
expect_colour("The TrueType label's outline" 256x42+0+0 42,34,56)

# The bitmap-font label: "Caption" in caption.font from (8, 56), Normalize
# false (one letter pixel a unit). Each letter's rectangle stands with its
# bottom Base + 1 rows below the baseline; its ink is the picture's there.
file(READ ${generated}/data/fonts/caption.font description)
string(REGEX MATCH "Base=\"([0-9]+)\"" _ "${description}")
set(base ${CMAKE_MATCH_1})
set(pen 8)
set(caption)
foreach(code 67 97 112 116 105 111 110) # C a p t i o n
  if(NOT description MATCHES "<Letter Code=\"${code}\" X=\"([0-9]+)\" Y=\"([0-9]+)\" Width=\"([0-9]+)\" Height=\"([0-9]+)\" BaseSkip=\"(-?[0-9]+)\" BaseWidth=\"([0-9]+)\"/>")
    message(FATAL_ERROR "caption.font has no letter ${code}")
  endif()
  set(x ${CMAKE_MATCH_1})
  set(y ${CMAKE_MATCH_2})
  set(height ${CMAKE_MATCH_4})
  set(skip ${CMAKE_MATCH_5})
  set(advance ${CMAKE_MATCH_6})
  box_of(${generated}/data/fonts/caption.png ${CMAKE_MATCH_3}x${height}+${x}+${y} ink -alpha extract)
  # Picture to frame: x by the pen, y from the rectangle's top row, which is
  # the frame row 128 - (56 - base - 1 + height).
  math(EXPR dx "${pen} + ${skip} - ${x}")
  math(EXPR dy "128 - (56 - ${base} - 1 + ${height}) - ${y}")
  moved_box("${ink}" ${dx} ${dy} ink)
  joined_box("${caption}" "${ink}" caption)
  math(EXPR pen "${pen} + ${advance}")
endforeach()
box_of(${frame} 256x40+0+44 actual -alpha off)
expect_box("The bitmap-font label" "${actual}" "${caption}")
expect_colour("The bitmap-font label" 256x40+0+44 255,255,255)

# The score: "12,345" from the symbol atlas over score.font (bold 28, warm
# white, a 3-pixel ink outline) from (8, 12): as wide and high as the text
# tool's outlined digits, its glyphs starting at the node and its outline
# reaching the outline's width further.
execute_process(COMMAND ${TOOL} text --font ${bold} --size 28 --outline 3 --png ${FOLDER}/score.png 12,345
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
box_of(${FOLDER}/score.png 100%x100% digits -alpha extract)
box_of(${frame} 256x44+0+84 actual -alpha off)
list(GET actual 0 l)
list(GET actual 1 t)
list(GET digits 0 dl)
list(GET digits 1 dt)
math(EXPR dx "${l} - ${dl}")
math(EXPR dy "${t} - ${dt}")
moved_box("${digits}" ${dx} ${dy} score)
expect_box("The score" "${actual}" "${score}")
if(l LESS 4 OR l GREATER 8)
  message(FATAL_ERROR "The score's ink starts at column ${l}, not 3 to 4 columns left of its node's 8")
endif()
expect_colour("The score" 256x44+0+84 255,244,221)
expect_colour("The score's outline" 256x44+0+84 42,34,56)

# Nothing but the backdrop outside the three texts (their boxes and the
# pixel of slack around each).
set(draw)
foreach(box play caption score)
  list(GET ${box} 0 l)
  list(GET ${box} 1 t)
  list(GET ${box} 2 r)
  list(GET ${box} 3 b)
  string(APPEND draw " rectangle ${l},${t} ${r},${b}")
endforeach()
execute_process(COMMAND convert ${frame} -alpha off -stroke black -strokewidth 3 -fill black -draw "${draw}" -format "%[fx:maxima]" info:
                OUTPUT_VARIABLE brightest COMMAND_ERROR_IS_FATAL ANY)
if(NOT brightest STREQUAL "0")
  message(FATAL_ERROR "the frame shows ink outside the three texts")
endif()
