# Hostile XML reaches quobble-tool as the engine's error: status 1, the
# description and the resource, never a crash, a hang or expanded content.
# Small fixtures expand entities a billion times or read a file through an
# external entity; floods are made here, 2,000 attributes on one element (the
# bound is 1,000) and a 40 MB document (the bound is 32 MB).
set(hostile_xml ${CMAKE_CURRENT_BINARY_DIR}/hostile_xml)
set(flood "")
foreach(i RANGE 1999)
  string(APPEND flood " a${i}=\"\"")
endforeach()
file(WRITE ${hostile_xml}/flood.xml "<Chapter${flood}/>")
file(WRITE ${hostile_xml}/flood.scene "<Scene${flood}/>")
string(REPEAT "x" 1000 kilobyte)
string(REPEAT "<!--${kilobyte}-->\n" 1000 megabyte)
string(REPEAT "${megabyte}" 40 huge)
file(WRITE ${hostile_xml}/huge.xml "<Chapter>${huge}</Chapter>")
set(huge "")

foreach(name laughs external)
  norv_program_test(quobble_tool.xml_refuses_${name}_entities
    COMMAND $<TARGET_FILE:quobble-tool> --app-path ${fixtures} xml xml/${name}.xml
    STATUS 1
    STDOUT "XML document refused: the document declares a DTD or entities"
    STDERR "Description: Not a well-formed XML document\nResource: xml/${name}.xml")
endforeach()
norv_program_test(quobble_tool.xml_refuses_an_attribute_flood
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${hostile_xml} xml flood.xml
  STATUS 1
  STDOUT "XML document refused: an element has more than 1000 attributes"
  STDERR "Description: Not a well-formed XML document\nResource: flood.xml")
# Its size is known before it is read: it is refused before libxml2 sees it.
norv_program_test(quobble_tool.xml_refuses_a_document_past_the_size_bound
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${hostile_xml} xml huge.xml
  STATUS 1
  STDERR "Description: the resource is larger than 33554432 bytes\nResource: ${hostile_xml}/huge.xml")
# libxml2's own messages go to the log (standard output here), not to
# standard error.
norv_program_test(quobble_tool.xml_logs_what_libxml2_says
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${fixtures} xml data/broken.xml
  STATUS 1
  STDOUT "libxml2: line ")
# Scenes come through the streaming reader.
norv_program_test(quobble_tool.scene_refuses_entities
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${fixtures} scene xml/laughs.scene
  STATUS 1
  STDERR "Description: error parsing resource\nResource: xml/laughs.scene")
norv_program_test(quobble_tool.scene_refuses_an_attribute_flood
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${hostile_xml} scene flood.scene
  STATUS 1
  STDERR "Description: error parsing resource\nResource: flood.scene")
