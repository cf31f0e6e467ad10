# Has quobble-tool measure TEXT and TEXT, a backslash and "n", TEXT in the
# bitmap font FONT: the "Text" attribute's backslash-n breaks the line, and a
# bitmap font's height is its line height for each line.
# cmake -DTOOL=... -DFONT=... -DTEXT=... -P font_measure.cmake
function(measure text height_variable)
  execute_process(COMMAND ${TOOL} font ${FONT} --text "${text}" OUTPUT_VARIABLE printed COMMAND_ERROR_IS_FATAL ANY)
  if(NOT printed MATCHES "kind: proportional\ntext width: [0-9.e+-]+\ntext height: ([0-9]+)\n")
    message(FATAL_ERROR "no measures in:\n${printed}")
  endif()
  set(${height_variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
measure("${TEXT}" one)
measure("${TEXT}\\n${TEXT}" two)
math(EXPR twice "${one} * 2")
if(NOT one GREATER 0 OR NOT two EQUAL twice)
  message(FATAL_ERROR "one line measures ${one}, two lines ${two}")
endif()
