# The game beside a data.pak left half written by an interrupted update, with
# its content as plain files: it says so once and plays from the folder.
set(damaged ${CMAKE_CURRENT_BINARY_DIR}/damaged)
norv_program_test(quobble.starts_beside_a_damaged_archive
  COMMAND ${CMAKE_COMMAND} -E env NORV_MESSAGEBOX=yes
          sh ${CMAKE_CURRENT_SOURCE_DIR}/../damaged_archive.sh ${damaged} cut --program $<TARGET_FILE:quobble>
          sh ${CMAKE_CURRENT_SOURCE_DIR}/run_and_close.sh ${damaged}/quobble
  STATUS 0
  STDOUT "Could not open the archive ${damaged}/data.pak: Not a zip archive; its entries are looked for in the next source\nQuobble: main loop started")
set_tests_properties(quobble.starts_beside_a_damaged_archive PROPERTIES RESOURCE_LOCK quobble_instance)
