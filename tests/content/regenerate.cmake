# Runs every generator again into SCRATCH and fails unless each file it makes
# has the bytes of the built one: cmake -DCONTENT=<folder> -DGENERATED=<folder>
# -DPYTHON=<python3> -DSCRATCH=<folder> -P regenerate.cmake
cmake_minimum_required(VERSION 3.25)
include("${CONTENT}/names.cmake")
content_table("${CONTENT}/names.table" table)
file(REMOVE_RECURSE "${SCRATCH}")
foreach(script pictures.py sounds.py music.py module.py)
  execute_process(COMMAND "${PYTHON}" "${CONTENT}/generate/${script}" "${CONTENT}/names.table" "${SCRATCH}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} failed (${status})")
  endif()
endforeach()
foreach(file IN LISTS table_files)
  if(NOT EXISTS "${SCRATCH}/${file}")
    continue()  # copied, not generated
  endif()
  file(SHA256 "${GENERATED}/${file}" first)
  file(SHA256 "${SCRATCH}/${file}" second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "${file} came out different the second time")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
