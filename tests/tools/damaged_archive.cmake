# quobble-tool cat beside a damaged data.pak: an archive that cannot be read
# is passed over with one log line and the folder answers; a damaged entry of
# a sound archive, or a name found nowhere, is the engine's error (status 1,
# never a signal) naming the resource.
set(damaged_archive sh ${PROJECT_SOURCE_DIR}/tests/sources/damaged_archive.sh)
set(damaged ${CMAKE_CURRENT_BINARY_DIR}/damaged)

foreach(damage empty cut garbage)
  norv_program_test(quobble_tool.cat_reads_the_folder_beside_a_damaged_archive_${damage}
    COMMAND ${damaged_archive} ${damaged}/${damage} ${damage}
            $<TARGET_FILE:quobble-tool> --app-path ${damaged}/${damage} cat data/strings.xml
    STATUS 0
    STDOUT "Could not open the archive ${damaged}/${damage}/data.pak: Not a zip archive; its entries are looked for in the next source\n<Chapter Name=\"folder\"")
endforeach()
norv_program_test(quobble_tool.cat_reports_a_missing_resource_beside_a_damaged_archive
  COMMAND ${damaged_archive} ${damaged}/missing cut
          $<TARGET_FILE:quobble-tool> --app-path ${damaged}/missing cat data/missing.xml
  STATUS 1
  STDERR "Description: Resource not found\nResource: data/missing.xml")
norv_program_test(quobble_tool.cat_reports_a_damaged_entry_by_name
  COMMAND ${damaged_archive} ${damaged}/entry entry
          $<TARGET_FILE:quobble-tool> --app-path ${damaged}/entry cat data/strings.xml
  STATUS 1
  STDERR "Description: cannot read the entry from ${damaged}/entry/data.pak: CRC error\nResource: data/strings.xml")
norv_program_test(quobble_tool.cat_reads_an_intact_entry_beside_a_damaged_one
  COMMAND ${damaged_archive} ${damaged}/intact entry
          $<TARGET_FILE:quobble-tool> --app-path ${damaged}/intact cat data/other.txt
  STATUS 0
  STDOUT "packed")

# A data.pak of 1 MB whose data/strings.xml inflates to 1,000 MiB: the
# document is refused for its stated size before a byte of it is inflated.
set(archive_bomb ${damaged}/bomb)
norv_program_test(quobble_tool.xml_refuses_an_archive_entry_larger_than_a_document
  COMMAND sh -c "python3 \"$0\" \"$1\" && exec \"$2\" --app-path \"$1\" xml data/strings.xml"
          ${CMAKE_CURRENT_SOURCE_DIR}/archive_bomb.py ${archive_bomb} $<TARGET_FILE:quobble-tool>
  STATUS 1
  STDERR "Description: the resource is larger than 33554432 bytes\nResource: data/strings.xml")
set_tests_properties(quobble_tool.xml_refuses_an_archive_entry_larger_than_a_document PROPERTIES TIMEOUT 60)
