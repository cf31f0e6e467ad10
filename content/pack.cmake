# Packs content files into an archive: cmake -DCONTENT=<folder> -DFILES=<a;b>
# -DARCHIVE=<file> -P pack.cmake. Resource names are looked up exactly as the
# engine lower-cases them, so a name with an upper-case letter could never be
# found: it fails the build instead.
foreach(file IN LISTS FILES)
  if(file MATCHES "[A-Z]")
    message(FATAL_ERROR "content file name has upper-case letters: ${file}")
  endif()
  if(NOT EXISTS "${CONTENT}/${file}")
    message(FATAL_ERROR "content file is missing: ${CONTENT}/${file}")
  endif()
endforeach()

# Packed beside the target first, so a failed run never leaves half an archive.
set(packing "${ARCHIVE}.packing")
file(REMOVE "${packing}")
execute_process(COMMAND zip -X -q -9 "${packing}" ${FILES}
                WORKING_DIRECTORY "${CONTENT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${packing}")
  message(FATAL_ERROR "zip failed (${status}) packing ${ARCHIVE}")
endif()
file(RENAME "${packing}" "${ARCHIVE}")
