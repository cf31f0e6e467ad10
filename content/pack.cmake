# Packs content files into an archive: cmake -DCONTENT=<folder> -DFILES=<a;b>
# [-DGENERATED=<folder> -DGENERATED_FILES=<c;d>] -DARCHIVE=<file> -P pack.cmake.
# Resource names are looked up exactly as the engine lower-cases them, so a
# name with an upper-case letter could never be found: it fails the build
# instead. The archive is the same bytes whenever its files are: every file is
# staged with one fixed time and mode and packed in sorted order.
cmake_minimum_required(VERSION 3.25)
set(all)
foreach(set IN ITEMS CONTENT GENERATED)
  if(set STREQUAL "CONTENT")
    set(names "${FILES}")
  else()
    set(names "${GENERATED_FILES}")
  endif()
  foreach(file IN LISTS names)
    if(file MATCHES "[A-Z]")
      message(FATAL_ERROR "content file name has upper-case letters: ${file}")
    endif()
    if(NOT EXISTS "${${set}}/${file}")
      message(FATAL_ERROR "content file is missing: ${${set}}/${file}")
    endif()
    if(file IN_LIST all)
      message(FATAL_ERROR "content file is both authored and generated: ${file}")
    endif()
    list(APPEND all "${file}")
    list(APPEND from_${set} "${file}")
  endforeach()
endforeach()
list(SORT all)

set(staging "${ARCHIVE}.staging")
file(REMOVE_RECURSE "${staging}")
foreach(set IN ITEMS CONTENT GENERATED)
  foreach(file IN LISTS from_${set})
    get_filename_component(folder "${staging}/${file}" DIRECTORY)
    file(COPY "${${set}}/${file}" DESTINATION "${folder}"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
endforeach()
if(all)
  list(TRANSFORM all PREPEND "${staging}/" OUTPUT_VARIABLE staged)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -d "2000-01-01 00:00:00" ${staged}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "touch failed (${status}) staging ${ARCHIVE}")
  endif()
endif()

# Packed beside the target first, so a failed run never leaves half an archive.
set(packing "${ARCHIVE}.packing")
file(REMOVE "${packing}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -q -9 "${packing}" ${all}
                WORKING_DIRECTORY "${staging}" RESULT_VARIABLE status)
file(REMOVE_RECURSE "${staging}")
if(NOT status EQUAL 0)
  file(REMOVE "${packing}")
  message(FATAL_ERROR "zip failed (${status}) packing ${ARCHIVE}")
endif()
file(RENAME "${packing}" "${ARCHIVE}")
