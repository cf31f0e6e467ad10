# Walks a game definition's flow by a script and fails unless the run ends
# well and its screens came in the expected order:
# cmake -DCOMMAND=<program;args...> -DSCREENS=<a;b;...> -DFIELD=<n> -DNAME=<what> [-DHOME=<folder>]
#       [-DPAK=<data.pak> -DEDIT=<file|from|to> -DSCRATCH=<folder>] -P walk_screens.cmake
# FIELD is the word of each "screen" line that names the screen (counting
# from 0). HOME is a fresh profile folder for the game. With EDIT, the run
# gets --app-path to a copy of PAK whose FILE has FROM replaced by TO: a
# malformed tree, to show what the walk says of it.
# Fails on an "error" line, on a report (a Text node shows "--- Not Found ---"
# when its phrase is missing; the game reports that), or on any status but 0.
cmake_minimum_required(VERSION 3.25)

set(command ${COMMAND})
include("${CMAKE_CURRENT_LIST_DIR}/content_fail.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/edited_pak.cmake")
if(DEFINED EDIT)
  edited_pak("${PAK}" "${EDIT}" "${SCRATCH}")
  list(INSERT command 1 --app-path "${SCRATCH}/app")
endif()
if(DEFINED HOME)
  file(REMOVE_RECURSE "${HOME}")
  file(MAKE_DIRECTORY "${HOME}")
  set(command ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${HOME} ${command})
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(DEFINED HOME)
  file(REMOVE_RECURSE "${HOME}")
endif()
if(DEFINED EDIT)
  file(REMOVE_RECURSE "${SCRATCH}")
endif()

string(REGEX MATCHALL "(^|\n)(error [^\n]*|exit [^\n]*)" ends "${output}")
string(REGEX MATCHALL "(^|\n)(report: [^\n]*|In: [^\n]*|Description: [^\n]*|Resource: [^\n]*)" faults "${errors}")
string(REPLACE "\n" "" ends "${ends}")
string(REPLACE "\n" "" faults "${faults}")
list(REMOVE_DUPLICATES faults)
if(NOT status EQUAL 0 OR ends MATCHES "error " OR faults)
  content_fail("${NAME}: the walk fails (status ${status}): [${ends}] [${faults}]")
endif()

string(REGEX MATCHALL "(^|\n)screen [^\n]*" lines "${output}")
set(shown)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  string(REPLACE " " ";" words "${line}")
  list(GET words ${FIELD} screen)
  list(APPEND shown ${screen})
endforeach()
if(NOT shown STREQUAL SCREENS)
  content_fail("${NAME}: the walk shows [${shown}], not [${SCREENS}]")
endif()
