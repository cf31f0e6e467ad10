# Runs COMMAND (a list) and fails unless its exit status, as a shell sees it,
# is STATUS and its standard output and error contain STDOUT and STDERR
# (either may be empty: no check). With EXACT, standard output must be STDOUT
# and nothing else.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()

function(expect_in text expected what)
  if(NOT expected STREQUAL "")
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what} lacks: ${expected}")
    endif()
  endif()
endfunction()
if(EXACT AND NOT output STREQUAL STDOUT)
  message(FATAL_ERROR "standard output is not exactly:\n${STDOUT}")
endif()
expect_in("${output}" "${STDOUT}" "standard output")
expect_in("${errors}" "${STDERR}" "standard error")
