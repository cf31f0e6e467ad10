include("${CMAKE_CURRENT_LIST_DIR}/content_fail.cmake")
# edited_pak(PAK EDIT FOLDER): FOLDER/app becomes a program folder whose
# data.pak is a copy of PAK with one file edited. EDIT is "FILE|FROM|TO":
# FILE's FROM replaced by TO, which must be there. A malformed tree made from
# the real one, so that a check can show what it says of one fault.
function(edited_pak pak edit folder)
  string(REPLACE "|" ";" edit "${edit}")
  list(GET edit 0 edited)
  list(GET edit 1 from)
  list(GET edit 2 to)
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}/app")
  file(COPY_FILE "${pak}" "${folder}/app/data.pak")
  file(ARCHIVE_EXTRACT INPUT "${pak}" DESTINATION "${folder}/stage" PATTERNS "${edited}")
  file(READ "${folder}/stage/${edited}" content)
  string(FIND "${content}" "${from}" at)
  if(at EQUAL -1)
    content_fail("${edited} holds no \"${from}\" to edit")
  endif()
  string(REPLACE "${from}" "${to}" content "${content}")
  file(WRITE "${folder}/stage/${edited}" "${content}")
  execute_process(COMMAND zip -q "${folder}/app/data.pak" "${edited}" WORKING_DIRECTORY "${folder}/stage"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    content_fail("zip failed (${status}) editing ${edited}")
  endif()
endfunction()
