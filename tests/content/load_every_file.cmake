# Reads every file of the archive through the game's own reader for its kind,
# with the developer tool, and fails naming the first file a reader refuses:
# cmake -DTOOL=<quobble-tool> -DKIND=<kind> -DARCHIVE=<data.pak> -DSCRATCH=<folder>
#       [-DCHECK=<tutorial script>] [-DBINDINGS=<table>] [-DEDIT=<file|from|to>] -P load_every_file.cmake
# With EDIT the tool reads a copy of the archive with that edit (see
# edited_pak.cmake): a malformed tree, to show what the check says of it.
# Each KIND is a test of its own, so that they run side by side:
#   xml        every XML document, in one run;
#   scenes     each scene through the node factory with the game's node types;
#   levels     each level file and menu background through the level reader,
#              then the level list and balance;
#   animations each animation bound where BINDINGS says the game plays it
#              ("ANIMATION SCENE [NODE]" lines); one it lacks fails;
#   tutorials  each tutorial script with its hint scenes, run through CHECK;
#   readers    the achievements and the store through their readers.
# Pictures, sounds and fonts have their own tests.
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/content_fail.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/edited_pak.cmake")
set(tool ${TOOL})
file(REMOVE_RECURSE "${SCRATCH}")
file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION "${SCRATCH}/files")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SCRATCH}/files" "${SCRATCH}/files/*")
file(REMOVE_RECURSE "${SCRATCH}/files")
list(SORT files)
if(DEFINED EDIT)
  edited_pak("${ARCHIVE}" "${EDIT}" "${SCRATCH}")
  list(APPEND tool --app-path "${SCRATCH}/app")
endif()

# run(WHAT ARGS...): the tool with ARGS; fails naming WHAT with what the tool
# said. The output is left in run_output.
function(run what)
  execute_process(COMMAND ${tool} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    string(REGEX MATCHALL "(In|Description|Resource): [^\n]*" said "${errors}")
    content_fail("${what}: the game's reader refuses it (status ${status}): ${said}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

set(documents ${files})
list(FILTER documents INCLUDE REGEX
     "\\.(xml|game|flow|screen|controls|scene|anim|atlas|camera|tutorial|list|world|font|symdict)$")
if(KIND STREQUAL "xml" AND documents)
  run("an XML document" xml ${documents})
endif()

foreach(file IN LISTS files)
  if(KIND STREQUAL "scenes" AND file MATCHES "\\.scene$")
    run("${file}" scene "${file}")
  elseif(KIND STREQUAL "levels" AND (file MATCHES "^data/levels/.*\\.xml$"
         OR file MATCHES "^data/(decorations/[^/]*|gamecomplete/decorations)\\.xml$"))
    run("${file}" levelfile "${file}")
  elseif(KIND STREQUAL "tutorials" AND file MATCHES "^data/tutorials/(.*)\\.tutorial$")
    run("${file}" tutorial "${CMAKE_MATCH_1}" --script "${CHECK}")
    if(run_output MATCHES "no tutorial")
      content_fail("${file}: the game finds no tutorial")
    endif()
  endif()
endforeach()

if(KIND STREQUAL "animations")
  file(STRINGS "${BINDINGS}" bindings REGEX "^[^#]")
  set(bound)
  foreach(binding IN LISTS bindings)
    string(REPLACE " " ";" binding "${binding}")
    list(POP_FRONT binding animation scene node)
    list(APPEND bound ${animation})
    if(node)
      run("${animation}" scene "${scene}" --anim "${animation}" --at 0 --node "${node}")
    else()
      run("${animation}" scene "${scene}" --anim "${animation}" --at 0)
    endif()
  endforeach()
  set(unbound ${files})
  list(FILTER unbound INCLUDE REGEX "\\.anim$")
  list(REMOVE_ITEM unbound ${bound})
  if(unbound)
    content_fail("${unbound}: ${BINDINGS} does not say where the game plays it")
  endif()
endif()
if(KIND STREQUAL "levels" AND "data/levels/levels.list" IN_LIST files)
  run("data/levels/levels.list or data/balance.xml" levels)
endif()
if(KIND STREQUAL "readers" AND "data/achievements/achievements.xml" IN_LIST files)
  run("data/achievements/achievements.xml" achievements)
endif()
if(KIND STREQUAL "readers" AND "data/store/store.xml" IN_LIST files)
  run("data/store/store.xml" store)
endif()
file(REMOVE_RECURSE "${SCRATCH}")
