# Reads names.table: content_table(<table> <prefix>) sets <prefix>_files (every
# file the table puts into data.pak, sorted) and, per kind, <prefix>_<kind>
# holding the lines of that kind as "|"-separated fields.
function(content_table table prefix)
  file(STRINGS "${table}" lines REGEX "^[a-z]")
  set(files)
  foreach(kind copy picture atlas frame sound music bitmapfont)
    set(${prefix}_${kind})
  endforeach()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" "|" fields "${line}")
    string(REPLACE "|" ";" parts "${fields}")
    list(GET parts 0 kind)
    list(LENGTH parts count)
    if(NOT "${kind}:${count}" MATCHES "^(copy:4|picture:3|atlas:3|frame:4|sound:2|music:2|bitmapfont:5)$")
      message(FATAL_ERROR "${table}: not a table line: ${line}")
    endif()
    list(APPEND ${prefix}_${kind} "${fields}")
    list(GET parts 1 name)
    if(NOT kind STREQUAL "frame")
      list(APPEND files "${name}")
    endif()
    if(kind MATCHES "^(atlas|bitmapfont)$")
      list(GET parts 2 picture)
      list(APPEND files "${picture}")
    endif()
  endforeach()
  list(SORT files)
  foreach(kind copy picture atlas frame sound music bitmapfont)
    set(${prefix}_${kind} "${${prefix}_${kind}}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_files "${files}" PARENT_SCOPE)
endfunction()

# content_fields(<entry> <variable>...): the fields of one "|"-separated entry,
# after its kind, into the variables in order.
function(content_fields entry)
  string(REPLACE "|" ";" fields "${entry}")
  set(index 1)
  foreach(variable IN LISTS ARGN)
    list(GET fields ${index} value)
    set(${variable} "${value}" PARENT_SCOPE)
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# content_authored(<content folder> <variable>) sets <variable> to the authored
# files, relative to the folder: everything below data/, and at the top the
# start-up settings the engine reads by their bare names (*.ini).
function(content_authored folder variable)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/data/*")
  file(GLOB top LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*.ini")
  set(${variable} ${files} ${top} PARENT_SCOPE)
endfunction()

# content_levels(<levels table> <variable>) sets <variable> to the files
# generate/levels.py writes from that table: the list and one file a level.
function(content_levels table variable)
  file(STRINGS "${table}" lines REGEX "^level[ \t]")
  set(files data/levels/levels.list)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^level[ \t]+([^ \t]+).*" "\\1" name "${line}")
    list(APPEND files data/levels/${name}.xml)
  endforeach()
  set(${variable} ${files} PARENT_SCOPE)
endfunction()
