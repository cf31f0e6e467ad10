# Runs check_names.py on a damaged copy of data.pak and fails unless it fails
# with every expected line:
# cmake -DPYTHON=<python> -DCHECKER=<check_names.py> "-DARGUMENTS=<a|b>" "-DEXPECTED=<line|line>" -P check_names_fault.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
string(REPLACE "|" ";" expected "${EXPECTED}")
execute_process(COMMAND ${PYTHON} ${CHECKER} ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "check_names.py ended with ${status}, not 1:\n${output}${errors}")
endif()
string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS expected)
  if(NOT line IN_LIST lines)
    message(FATAL_ERROR "check_names.py did not report\n  ${line}\nbut:\n${output}${errors}")
  endif()
endforeach()
